// Units drawn from shapes in their own frame of reference (u forward,
// v to the unit's right), so that every facing is the same shape turned.
#include "Sprites.h"

#include <cmath>
#include <optional>

namespace {

constexpr int kFrame = 32;
constexpr int kFacings = 8;
constexpr int kInfoSize = 128;
/// Rows of the info picture kept dark for the two text lines.
constexpr int kInfoTextTop = 96;
constexpr float kInfoScale = 3.0f;
/// Sub-samples per pixel edge; a pixel takes a shape's colour when at
/// least half of its samples hit it, so sprites get no fringe.
constexpr int kSamples = 4;
constexpr float kDiagonal = 0.70710677f;

/// Screen direction of each facing (y grows downward), by direction code.
constexpr float kFacing[kFacings][2] = {
    {-kDiagonal, kDiagonal}, {0, 1},  {kDiagonal, kDiagonal},  {1, 0},
    {kDiagonal, -kDiagonal}, {0, -1}, {-kDiagonal, -kDiagonal}, {-1, 0},
};
constexpr int kInfoFacing = 4;  // up-right

/// Where a shape is sampled: local position and where the light comes from.
struct Sample
{
    float u;       ///< forward
    float v;       ///< to the right
    float lightU;  ///< direction toward the light (top left of the screen), forward part
    float lightV;  ///< and right part
};

/// A dome lit from the light direction.
Rgb Dome(const Sample& s, float cu, float cv, float radius, Rgb colour)
{
    const float lit = ((s.u - cu) * s.lightU + (s.v - cv) * s.lightV) / radius;
    return Shade(colour, 1.0f + 0.35f * lit);
}

bool InCircle(const Sample& s, float cu, float cv, float radius)
{
    const float du = s.u - cu;
    const float dv = s.v - cv;
    return du * du + dv * dv <= radius * radius;
}

std::optional<Rgb> Tank(const Sample& s)
{
    const float u = s.u;
    const float av = std::fabs(s.v);
    if (av < 1.1f && u > 3.5f && u < 15.0f) return Rgb{58, 64, 74};  // barrel
    if (av < 1.8f && u >= 13.0f && u < 15.5f) return Rgb{46, 50, 58};  // muzzle brake
    if (InCircle(s, -1.5f, 0.0f, 5.6f)) {
        if (InCircle(s, -3.2f, 2.2f, 1.5f)) return Rgb{70, 78, 92};        // hatch
        if (u < -5.0f && av < 1.6f) return Rgb{236, 196, 60};              // team mark
        if (!InCircle(s, -1.5f, 0.0f, 4.8f)) return Rgb{72, 82, 98};       // turret rim
        return Dome(s, -1.5f, 0.0f, 5.6f, {130, 142, 160});
    }
    if (av < 6.4f && u > -12.0f && u < 11.0f) {
        if (u > 8.0f) return Rgb{122, 134, 152};                                 // glacis
        if (u < -9.0f) return (int(std::floor(av * 2.0f)) % 2) ? Rgb{70, 78, 92} : Rgb{84, 94, 110};
        return Rgb{98, 110, 128};
    }
    if (av >= 6.4f && av < 9.6f && u > -12.5f && u < 12.0f) {
        if (av > 9.0f) return Rgb{40, 40, 38};
        const float tread = (u + 30.0f) / 3.0f;
        return tread - std::floor(tread) < 0.45f ? Rgb{92, 92, 86} : Rgb{56, 56, 52};
    }
    return std::nullopt;
}

/// Half the hull's width at u: a square stern, a long pointed bow.
float BoatHalfWidth(float u)
{
    if (u < -13.0f || u > 15.0f) return -1.0f;
    if (u > 4.0f) return 7.0f * (15.0f - u) / 11.0f;
    if (u < -11.5f) return 7.0f - (-11.5f - u) * 1.5f;
    return 7.0f;
}

std::optional<Rgb> Boat(const Sample& s)
{
    const float u = s.u;
    const float av = std::fabs(s.v);
    const float half = BoatHalfWidth(u);
    if (half < 0.0f || av > half) {
        // Two lines of wake behind the stern.
        const float trail = -13.0f - u;
        if (trail > 0.0f && trail < 3.0f && std::fabs(av - 3.5f - trail * 0.6f) < 0.9f)
            return Rgb{224, 238, 246};
        return std::nullopt;
    }
    if (av > half - 1.2f) return Rgb{64, 74, 92};                            // hull side
    if (av < 0.9f && u > 6.0f && u < 12.5f) return Rgb{62, 64, 72};         // gun barrel
    if (InCircle(s, 6.0f, 0.0f, 2.6f)) return Dome(s, 6.0f, 0.0f, 2.6f, {134, 138, 148});
    if (InCircle(s, -5.0f, 0.0f, 1.6f)) return Rgb{196, 72, 52};            // funnel
    if (u > -8.5f && u < -0.5f && av < 4.2f) {
        if (u > -2.0f && av < 3.2f) return Rgb{44, 64, 100};               // bridge windows
        return Dome(s, -4.5f, 0.0f, 5.0f, {216, 218, 224});                  // cabin
    }
    if (u > 10.5f && u < 11.5f) return Rgb{196, 72, 52};                    // bow stripe
    const float plank = u / 2.5f;
    return plank - std::floor(plank) < 0.2f ? Rgb{150, 154, 162} : Rgb{172, 176, 184};
}

std::optional<Rgb> ShapeAt(UnitLook look, const Sample& s)
{
    return look == kTankLook ? Tank(s) : Boat(s);
}

/// The colour of one pixel, centred (cx, cy) pixels from the unit's middle,
/// sampled kSamples x kSamples times: how many samples hit, and their mean.
struct Coverage
{
    int hits;
    Rgb colour;
};

Coverage Cover(UnitLook look, int facing, float cx, float cy, float scale)
{
    const float fx = kFacing[facing][0];
    const float fy = kFacing[facing][1];
    // The right-hand side of a unit facing (fx, fy) on a screen whose y
    // grows downward is (-fy, fx); the light comes from the top left.
    const float lightU = (-fx - fy) * kDiagonal;
    const float lightV = (fy - fx) * kDiagonal;
    int hits = 0, r = 0, g = 0, b = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const float px = (cx + (float(sx) + 0.5f) / kSamples - 0.5f) / scale;
            const float py = (cy + (float(sy) + 0.5f) / kSamples - 0.5f) / scale;
            const Sample s = {px * fx + py * fy, -px * fy + py * fx, lightU, lightV};
            if (const std::optional<Rgb> c = ShapeAt(look, s)) {
                ++hits;
                r += c->r;
                g += c->g;
                b += c->b;
            }
        }
    if (hits == 0) return {0, kBlack};
    return {hits, {std::uint8_t(r / hits), std::uint8_t(g / hits), std::uint8_t(b / hits)}};
}

Rgb InfoBackground(int x, int y)
{
    if (x == 0 || y == 0 || x == kInfoSize - 1 || y == kInfoSize - 1) return {70, 92, 104};
    if (y == kInfoTextTop) return {70, 92, 104};
    if (y > kInfoTextTop) return {12, 16, 22};
    if (x % 16 == 0 || y % 16 == 0) return {30, 44, 54};
    return Mix({18, 26, 34}, {30, 42, 52}, float(kInfoTextTop - y) / float(kInfoTextTop));
}

CImage InfoFrame()
{
    CImage picture(kInfoSize, kInfoSize);
    for (int y = 0; y < kInfoSize; ++y)
        for (int x = 0; x < kInfoSize; ++x) picture.Set(x, y, InfoBackground(x, y));
    return picture;
}

}  // namespace

CImage PaintFacings(UnitLook look)
{
    CImage sheet(kFrame * kFacings, kFrame);
    constexpr int kHalfSamples = kSamples * kSamples / 2;
    for (int facing = 0; facing < kFacings; ++facing)
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < kFrame; ++x) {
                const Coverage c = Cover(look, facing, float(x) + 0.5f - kFrame / 2,
                                         float(y) + 0.5f - kFrame / 2, 1.0f);
                if (c.hits >= kHalfSamples) sheet.Set(facing * kFrame + x, y, Opaque(c.colour));
            }
    return sheet;
}

CImage PaintInfoPicture(UnitLook look)
{
    CImage picture = InfoFrame();
    constexpr float kCentreX = kInfoSize / 2;
    constexpr float kCentreY = kInfoTextTop / 2;
    for (int y = 1; y < kInfoTextTop; ++y)
        for (int x = 1; x < kInfoSize - 1; ++x) {
            const Coverage c =
                Cover(look, kInfoFacing, float(x) + 0.5f - kCentreX, float(y) + 0.5f - kCentreY, kInfoScale);
            if (c.hits > 0)
                picture.Set(x, y, Mix(picture.At(x, y), c.colour, float(c.hits) / (kSamples * kSamples)));
        }
    return picture;
}

CImage PaintEmptyInfoPicture(const CConsoleFont& font)
{
    CImage picture = InfoFrame();
    const Rgb dim = {96, 122, 132};
    font.DrawCentred(picture, 0, kInfoTextTop / 2 - font.Height(), kInfoSize, font.Height(), "No unit", dim);
    font.DrawCentred(picture, 0, kInfoTextTop / 2, kInfoSize, font.Height(), "selected", dim);
    return picture;
}

CImage PaintUnitMarker()
{
    CImage marker(kFrame, kFrame);
    constexpr int kArm = 9;
    constexpr int kThickness = 2;
    const Rgb bright = {132, 255, 96};
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1;
        const bool bottom = corner & 2;
        const int x = right ? kFrame - kArm : 0;
        const int y = bottom ? kFrame - kArm : 0;
        marker.FillRect(x, bottom ? kFrame - kThickness : 0, kArm, kThickness, bright);
        marker.FillRect(right ? kFrame - kThickness : 0, y, kThickness, kArm, bright);
    }
    return marker;
}
