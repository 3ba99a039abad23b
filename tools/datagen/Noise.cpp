// Hashing and tile-periodic value noise. Only integer hashing and basic
// arithmetic: the same bytes come out on every run.
#include "Noise.h"

#include <cmath>

namespace {

// Brings any lattice index into 0 to period - 1, for a positive period. In C++ the remainder takes
// the sign of the value, so -1 % 4 is -1, which the second step turns into 3.
int Wrap(int value, int period)
{
    const int m = value % period;
    return m < 0 ? m + period : m;
}

// The slope is zero at t = 0 and t = 1, so neighbouring lattice cells join without a crease.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// A cast to int cuts toward zero, which is wrong below it: -0.25 gives 0, and the comparison
// corrects that to -1.
int Floor(float value)
{
    const int truncated = int(value);
    return float(truncated) > value ? truncated - 1 : truncated;
}

constexpr float kUnitScale = 1.0f / 4294967296.0f;

}  // namespace

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    // Different multipliers for a and b keep (1, 2) and (2, 1) apart. Unsigned overflow simply
    // wraps. The shifts below carry high bits down, which multiplication alone never does.
    std::uint32_t h = seed * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    // Dropping 8 bits leaves 24, which a float holds exactly. Converting all 32 could round up to
    // 1.0 and break the half-open range.
    return float(Hash(a, b, seed) >> 8) * (kUnitScale * 256.0f);
}

float TileNoise(float x, float y, int cell, std::uint32_t seed)
{
    // cell must divide kTilePixels. With cell 16 the period is 2, so at x = 31 the right-hand
    // corner, index 2, wraps to 0, the corner where the next tile begins.
    const int period = kTilePixels / cell;
    const float fx = x / float(cell);
    const float fy = y / float(cell);
    const int ix = Floor(fx);
    const int iy = Floor(fy);
    const float tx = Smooth(fx - float(ix));
    const float ty = Smooth(fy - float(iy));
    auto corner = [&](int dx, int dy) {
        return HashUnit(std::uint32_t(Wrap(ix + dx, period)), std::uint32_t(Wrap(iy + dy, period)),
                        seed + std::uint32_t(cell));
    };
    const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

float TileFbm(float x, float y, std::uint32_t seed)
{
    // The weights add up to 1, which keeps the sum in the range of a single octave.
    return 0.45f * TileNoise(x, y, 16, seed) + 0.28f * TileNoise(x, y, 8, seed) +
           0.17f * TileNoise(x, y, 4, seed) + 0.10f * TileNoise(x, y, 2, seed);
}

float TileGrain(int x, int y, std::uint32_t seed)
{
    return HashUnit(std::uint32_t(Wrap(x, kTilePixels)), std::uint32_t(Wrap(y, kTilePixels)), seed);
}

Site NearestSite(float x, float y, int cell, std::uint32_t seed)
{
    const int period = kTilePixels / cell;
    const int ix = Floor(x / float(cell));
    const int iy = Floor(y / float(cell));
    Site best = {0.0f, 0.0f, 1e9f, 0};
    // Nine cells are enough. Sites stay between 0.2 and 0.8 of their cell, so the pixel's own site
    // is at most about 1.13 cells away, while one two cells off is at least 1.2 away.
    for (int ny = iy - 1; ny <= iy + 1; ++ny)
        for (int nx = ix - 1; nx <= ix + 1; ++nx) {
            const std::uint32_t wx = std::uint32_t(Wrap(nx, period));
            const std::uint32_t wy = std::uint32_t(Wrap(ny, period));
            // The hash takes the wrapped index so that sites repeat in every tile, but the
            // position takes the unwrapped one, so a site across the border is measured where it
            // really lies.
            const float sx = (float(nx) + 0.2f + 0.6f * HashUnit(wx, wy, seed)) * float(cell);
            // Swapped arguments and another seed make the y offset independent of the x offset.
            const float sy = (float(ny) + 0.2f + 0.6f * HashUnit(wy, wx, seed + 1)) * float(cell);
            const float dx = x - sx;
            const float dy = y - sy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < best.distance) best = {dx, dy, d, Hash(wx, wy, seed + 2)};
        }
    return best;
}
