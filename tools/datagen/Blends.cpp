// Painting of the transition tiles. Each corner of a tile holds 1 (upper
// terrain) or 0 (lower); a smooth blend of the four, moved by a noise that
// repeats every tile, is the share of the upper terrain at a pixel, and the
// line between the two lies where it crosses one half. Along a tile's edge
// the blend depends only on that edge's two corners, so two tiles whose
// shared corners agree meet without a seam; an edge with two lower corners
// stays clear of the line, the rim and the mixing band, so a transition tile
// meets a plain tile without a seam too.
#include "Blends.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Noise.h"

namespace {

constexpr Rgb kNoRim = {0, 0, 0};
constexpr Rgb kFoam = {206, 234, 238};
constexpr Rgb kShadow = {12, 26, 12};
constexpr Rgb kKerb = {108, 108, 104};
constexpr Rgb kCrag = {48, 46, 42};
constexpr Rgb kTrampled = {70, 92, 42};

// lower, upper, roughness, softness, rim, strength, width, on upper
constexpr TerrainBlend kBlends[] = {
    {kGrass, kMeadow, 0.45f, 0.14f, kNoRim, 0.0f, 0.0f, false},
    {kGrass, kMud, 0.40f, 0.06f, kTrampled, 0.35f, 0.10f, false},
    {kGrass, kPlaza, 0.12f, 0.00f, kKerb, 1.0f, 0.05f, true},
    {kGrass, kSand, 0.40f, 0.05f, kTrampled, 0.30f, 0.10f, false},
    {kGrass, kForest, 0.45f, 0.00f, kShadow, 0.55f, 0.12f, false},
    {kGrass, kHills, 0.40f, 0.14f, kNoRim, 0.0f, 0.0f, false},
    {kGrass, kRock, 0.45f, 0.02f, kCrag, 0.45f, 0.07f, true},
    {kGrass, kShallow, 0.40f, 0.02f, kFoam, 0.70f, 0.07f, true},
    {kSand, kForest, 0.45f, 0.00f, kShadow, 0.50f, 0.12f, false},
    {kSand, kShallow, 0.40f, 0.02f, kFoam, 0.70f, 0.07f, true},
    {kSand, kDeep, 0.40f, 0.02f, kFoam, 0.75f, 0.08f, true},
    {kSand, kHills, 0.40f, 0.12f, kNoRim, 0.0f, 0.0f, false},
    {kForest, kHills, 0.40f, 0.10f, kNoRim, 0.0f, 0.0f, false},
    {kHills, kRock, 0.45f, 0.02f, kCrag, 0.45f, 0.07f, true},
    {kShallow, kDeep, 0.45f, 0.15f, kNoRim, 0.0f, 0.0f, false},
    {kPlaza, kSand, 0.30f, 0.04f, kKerb, 0.8f, 0.05f, false},
    {kMeadow, kPlaza, 0.12f, 0.00f, kKerb, 1.0f, 0.05f, true},
    {kMud, kSand, 0.40f, 0.08f, kNoRim, 0.0f, 0.0f, false},
};

constexpr int BlendsInRow(TerrainRow row)
{
    int count = 0;
    for (const TerrainBlend& blend : kBlends) count += blend.lower == row;
    return count;
}

constexpr bool RowsFit()
{
    for (int row = 0; row < kTerrainRows; ++row)
        if (BlendsInRow(TerrainRow(row)) > kMaxBlendsPerRow) return false;
    return true;
}
static_assert(RowsFit(), "a row holds more pairs than kMaxBlendsPerRow");

// The edge must stay clear of everything but the lower ground where both
// of its corners are lower, whatever the noise does.
constexpr bool EdgesStayPlain()
{
    for (const TerrainBlend& blend : kBlends) {
        const float clearance = 0.5f - 0.5f * blend.roughness;
        if (blend.softness >= clearance || blend.rimWidth >= clearance) return false;
    }
    return true;
}
static_assert(EdgesStayPlain(), "a pair's line could reach the edge of a plain tile");

constexpr std::uint32_t kLineSeed = 300;

float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float Corner(int mask, int bit)
{
    return (mask & bit) ? 1.0f : 0.0f;
}

/// The share of the upper terrain at pixel (x, y) before the line is drawn.
float UpperShare(int mask, float roughness, int x, int y)
{
    const float u = Smooth((float(x) + 0.5f) / float(kTilePixels));
    const float v = Smooth((float(y) + 0.5f) / float(kTilePixels));
    const float top = Corner(mask, kCornerNorthWest) + (Corner(mask, kCornerNorthEast) - Corner(mask, kCornerNorthWest)) * u;
    const float bottom =
        Corner(mask, kCornerSouthWest) + (Corner(mask, kCornerSouthEast) - Corner(mask, kCornerSouthWest)) * u;
    const float wander = 0.6f * TileNoise(float(x), float(y), 16, kLineSeed) +
                         0.3f * TileNoise(float(x), float(y), 8, kLineSeed) +
                         0.1f * TileNoise(float(x), float(y), 4, kLineSeed) - 0.5f;
    return top + (bottom - top) * v + roughness * wander;
}

}  // namespace

std::span<const TerrainBlend> TerrainBlends()
{
    return kBlends;
}

int FindBlend(TerrainRow lower, TerrainRow upper)
{
    for (int i = 0; i < int(std::size(kBlends)); ++i)
        if (kBlends[i].lower == lower && kBlends[i].upper == upper) return i;
    return -1;
}

int BlendColumn(int blend, int mask)
{
    int block = 0;
    for (int i = 0; i < blend; ++i) block += kBlends[i].lower == kBlends[blend].lower;
    return kPlainColumns + block * kBlendTiles + mask - 1;
}

const TerrainBlend* BlendAtColumn(TerrainRow row, int column, int& mask)
{
    const int block = (column - kPlainColumns) / kBlendTiles;
    mask = (column - kPlainColumns) % kBlendTiles + 1;
    int seen = 0;
    for (const TerrainBlend& blend : kBlends) {
        if (blend.lower != row) continue;
        if (seen == block) return &blend;
        ++seen;
    }
    return nullptr;
}

void PaintBlendTile(CImage& tile, const TerrainBlend& blend, int mask)
{
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) {
            const float share = UpperShare(mask, blend.roughness, x, y);
            const Rgb lower = TerrainGround(blend.lower, x, y);
            const Rgb upper = TerrainGround(blend.upper, x, y);
            const bool onUpper = share >= 0.5f;
            Rgb c = onUpper ? upper : lower;
            if (blend.softness > 0.0f) {
                const float t = (share - 0.5f + blend.softness) / (2.0f * blend.softness);
                if (t > 0.0f && t < 1.0f) c = Mix(lower, upper, Smooth(t));
            }
            const float fromLine = std::fabs(share - 0.5f);
            if (blend.rimStrength > 0.0f && onUpper == blend.rimOnUpper && fromLine < blend.rimWidth)
                c = Mix(c, blend.rim, blend.rimStrength * (1.0f - fromLine / blend.rimWidth));
            tile.Set(x, y, c);
        }
}

bool TileCorners(int tile, std::array<TerrainRow, 4>& corners)
{
    if (tile < 0 || tile >= kTerrainRows * kTilesPerRow) return false;
    const TerrainRow row = TerrainRow(tile / kTilesPerRow);
    const int column = tile % kTilesPerRow;
    if (column < kPlainColumns) {
        const std::vector<TerrainRow> terrains = BrushTerrains();
        if (std::find(terrains.begin(), terrains.end(), row) == terrains.end()) return false;
        corners.fill(row);
        return true;
    }
    int mask = 0;
    const TerrainBlend* blend = BlendAtColumn(row, column, mask);
    if (!blend) return false;
    constexpr int kBits[] = {kCornerNorthWest, kCornerNorthEast, kCornerSouthWest, kCornerSouthEast};
    for (std::size_t i = 0; i < corners.size(); ++i) corners[i] = (mask & kBits[i]) ? blend->upper : blend->lower;
    return true;
}

std::vector<TerrainRow> BrushTerrains()
{
    std::vector<TerrainRow> terrains;
    for (int row = 0; row < kTerrainRows; ++row)
        for (const TerrainBlend& blend : kBlends)
            if (blend.lower == row || blend.upper == row) {
                terrains.push_back(TerrainRow(row));
                break;
            }
    return terrains;
}

Rgb GroundColour(TerrainRow row)
{
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) {
            const Rgb c = TerrainGround(row, x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    constexpr long kArea = long(kTilePixels) * kTilePixels;
    return {std::uint8_t(r / kArea), std::uint8_t(g / kArea), std::uint8_t(b / kArea)};
}
