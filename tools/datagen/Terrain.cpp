// Painting of the terrain tiles: a tile-periodic ground per row, then the
// variant's details inside the tile.
#include "Terrain.h"

#include <cmath>
#include <cstdint>

#include "Blends.h"
#include "Noise.h"

namespace {

// Pixels run from 0 to 31, so the middle lies between 15 and 16. Distances from it are always
// halves: with a half width of 8, the road covers pixels 8 to 23, and no pixel falls exactly on
// its border.
constexpr float kCentre = 15.5f;
/// Half the width of a road (and of a bridge deck without its rails).
constexpr float kRoadHalfWidth = 8.0f;
/// Details keep at least this far from a tile's edges.
constexpr int kMargin = 4;

using Tile = CImage;

// ---- grounds: one colour per pixel, repeating every tile ----

Rgb GrassGround(int x, int y)
{
    // The broad noise picks the base green, then a separate grain value lightens or darkens single
    // pixels. The two seeds differ so that the specks do not follow the patches.
    const float n = TileFbm(float(x), float(y), 11);
    Rgb c = Mix({56, 100, 42}, {96, 142, 60}, n);
    const float s = TileGrain(x, y, 12);
    if (s > 0.92f) c = Shade(c, 1.16f);
    if (s < 0.08f) c = Shade(c, 0.84f);
    return c;
}

Rgb MeadowGround(int x, int y)
{
    // Built on the grass itself, so a change to GrassGround shows here too.
    const Rgb c = Mix(GrassGround(x, y), {140, 170, 72}, 0.25f);
    const float s = TileGrain(x, y, 71);
    if (s < 0.955f) return c;
    const Rgb flowers[] = {{238, 236, 220}, {240, 206, 64}, {186, 112, 206}};
    // Masking with 31 wraps the coordinates to the tile, so a flower keeps its colour when the
    // ground is sampled past an edge: x = 33 hashes like x = 1.
    return flowers[Hash(std::uint32_t(x & 31), std::uint32_t(y & 31), 72) % 3];
}

Rgb SandGround(int x, int y)
{
    Rgb c = Mix({194, 170, 114}, {224, 204, 150}, TileFbm(float(x), float(y), 21));
    // Stretching the noise by 7 and darkening where its fraction is below 0.12 draws thin contour
    // lines. A value of 3.05 falls on a line, 3.5 lies between two.
    const float wave = TileNoise(float(x), float(y), 8, 22) * 7.0f;
    if (wave - std::floor(wave) < 0.12f) c = Shade(c, 0.93f);
    if (TileGrain(x, y, 23) > 0.95f) c = Shade(c, 0.82f);
    return c;
}

/// Light falls from the top left: a smooth height field shaded by its slope.
float Relief(int x, int y, std::uint32_t seed, float strength)
{
    // The weights add up to 1, so the height keeps the range of the noise. The slope is taken over
    // both diagonal neighbours, so edge pixels read coordinates -1 and 32 and rely on the noise
    // repeating with the tile.
    auto height = [seed](int px, int py) {
        return 0.6f * TileNoise(float(px), float(py), 16, seed) + 0.4f * TileNoise(float(px), float(py), 8, seed);
    };
    return 1.0f + (height(x - 1, y - 1) - height(x + 1, y + 1)) * strength;
}

/// How a round shape centred on a site is lit from the top left, 0.75 to 1.25.
float DomeLight(const Site& site, float radius)
{
    // The factor 1.41 is the largest sum dx + dy can reach at distance 1, so the offsets on the
    // rim's diagonal give the two extremes: dx = dy = -0.705 radius yields 1.25, the opposite
    // point 0.75.
    return 1.0f - 0.25f * (site.dx + site.dy) / (radius * 1.41f);
}

Rgb ForestGround(int x, int y)
{
    // A canopy of tree crowns, one per 8-pixel cell.
    const Site tree = NearestSite(float(x), float(y), 8, 31);
    // The site's id fixes the crown's size in five steps from 4.6 to 5.8; a remainder of 2 gives
    // 5.2. Only the nearest tree is considered, so where crowns would overlap they meet halfway
    // between their sites.
    const float radius = 4.6f + 1.2f * float(tree.id % 5) / 4.0f;
    if (tree.distance > radius) return Mix({18, 38, 18}, {30, 56, 26}, TileGrain(x, y, 32));
    const Rgb leaves[] = {{46, 94, 38}, {38, 82, 34}, {58, 104, 42}, {34, 76, 40}};
    Rgb c = Shade(leaves[tree.id % 4], DomeLight(tree, radius));
    // The dark outer pixel separates crowns that touch; without it, neighbours of the same leaf
    // colour would run together.
    if (tree.distance > radius - 1.0f) c = Shade(c, 0.7f);
    if (TileGrain(x, y, 33) > 0.9f) c = Shade(c, 1.12f);
    return c;
}

Rgb HillsGround(int x, int y)
{
    // Rounded mounds, one per 16-pixel cell, over uneven ground.
    const Site mound = NearestSite(float(x), float(y), 16, 41);
    const Rgb c = Mix({108, 100, 60}, {146, 136, 84}, TileFbm(float(x), float(y), 42));
    const float radius = 11.0f;
    // Clamped to 1 so that the fading term below reaches zero at the radius and stays there.
    // Unclamped, it would turn negative farther out and swap the light and dark sides.
    const float t = std::fmin(mound.distance / radius, 1.0f);
    // The light is exaggerated 1.6 times, then faded by 1 - t * t. Halfway out, at t = 0.5, three
    // quarters of it remain; at the radius the mound blends into the ground without an edge.
    return Shade(c, 1.0f + (DomeLight(mound, radius) - 1.0f) * 1.6f * (1.0f - t * t));
}

Rgb ShallowGround(int x, int y)
{
    const Rgb c = Mix({50, 134, 158}, {76, 166, 186}, TileFbm(float(x), float(y), 51));
    const float ripple = TileNoise(float(x), float(y), 8, 52);
    // Only noise values within 0.02 of the middle are lightened, which traces narrow curved lines
    // instead of filled areas. Bridge and reef tiles use this ground too, so their water changes
    // along with it.
    if (std::fabs(ripple - 0.5f) < 0.02f) return Mix(c, {160, 214, 224}, 0.3f);
    return c;
}

Rgb DeepGround(int x, int y)
{
    const Rgb c = Mix({20, 48, 106}, {36, 74, 138}, TileFbm(float(x), float(y), 61));
    const float swell = TileNoise(float(x), float(y), 8, 62);
    // The same contour method as in the shallows, with its own seeds so that the two waters do not
    // share a pattern.
    if (std::fabs(swell - 0.5f) < 0.02f) return Mix(c, {70, 110, 170}, 0.35f);
    return c;
}

Rgb MudGround(int x, int y)
{
    const Rgb c = Mix({88, 66, 44}, {124, 96, 62}, TileFbm(float(x), float(y), 81));
    const float wet = TileFbm(float(x), float(y), 82);
    // The higher threshold has to be tested first. A value of 0.65 becomes a puddle, and 0.61
    // falls through to the next test, which leaves a dark damp rim around each puddle.
    if (wet > 0.63f) return Mix({64, 58, 50}, {96, 92, 84}, TileGrain(x, y, 83) * 0.4f);
    if (wet > 0.60f) return Shade(c, 0.8f);
    return c;
}

Rgb RockGround(int x, int y)
{
    const float h = TileFbm(float(x), float(y), 91);
    Rgb c = Shade(Mix({92, 90, 86}, {150, 146, 138}, h), Relief(x, y, 91, 3.0f));
    // Cracks follow the middle contour of a separate noise, and darken the colour after the relief
    // has been applied.
    if (std::fabs(TileNoise(float(x), float(y), 8, 92) - 0.5f) < 0.022f) c = Shade(c, 0.55f);
    return c;
}

Rgb PlazaGround(int x, int y)
{
    // Concrete slabs of 16 pixels, so their joints repeat with the tile.
    if ((x & 15) == 0 || (y & 15) == 0) return {112, 112, 108};
    // Joints take only the first pixel of each slab, at 0 and 16, so two adjoining tiles share one
    // joint line rather than showing a double one.
    const float n = TileFbm(float(x), float(y), 121) * 0.6f + TileGrain(x, y, 122) * 0.4f;
    return Mix({142, 142, 138}, {172, 172, 166}, n);
}

void FillGround(Tile& tile, Rgb (*ground)(int, int))
{
    // Every pixel is overwritten, so this has to run before any detail is drawn. It also wipes the
    // previous tile, since PaintTileSheet reuses one image for the whole sheet.
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) tile.Set(x, y, ground(x, y));
}

// ---- details, placed inside the margin ----

/// A reproducible position inside the margin for detail k of a variant.
int Spot(int variant, int k, std::uint32_t seed, int reach)
{
    // The detail's own reach is added to the margin on both sides: reach 5 gives centres from 9 to
    // 22. Keep reach at 11 or less, because at 12 the range is already empty (16 to 15).
    const int low = kMargin + reach;
    const int high = kTilePixels - 1 - kMargin - reach;
    // The + 1 makes the upper end reachable; the result stays within it as long as HashUnit is
    // below 1.
    return low + int(HashUnit(std::uint32_t(variant), std::uint32_t(k), seed) * float(high - low + 1));
}

/// A round shape lit from the top left, with a dark rim.
void Ball(Tile& tile, int cx, int cy, float radius, Rgb colour)
{
    // The square scanned is slightly larger than the circle; the distance test below trims it. The
    // radius must be above zero, because the light is divided by it.
    const int reach = int(radius) + 1;
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const float dx = float(x - cx);
            const float dy = float(y - cy);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            // The centre gets 1.15, the top left more and the bottom right less. With radius 4,
            // the pixel two to the left gets 1.15 + 0.14 - 0.1 = 1.19. The outermost pixel ignores
            // this and takes the rim shade.
            const float light = 1.15f - 0.035f * (dx + dy) * 8.0f / radius - 0.2f * d / radius;
            tile.Set(x, y, d > radius - 1.0f ? Shade(colour, 0.6f) : Shade(colour, light));
        }
}

/// A soft lighter or darker patch that fades out before the margin.
void Patch(Tile& tile, int cx, int cy, float radius, float factor)
{
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) {
            const float dx = float(x - cx);
            const float dy = float(y - cy);
            // The weight t is 1 at the centre and falls evenly to 0 at the radius. With factor 0.9
            // and radius 8, a pixel 4 away is multiplied by 0.95. The existing pixels are scaled,
            // so the ground must already be painted.
            const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
            if (t > 0.0f) tile.Set(x, y, Shade(tile.At(x, y), 1.0f + (factor - 1.0f) * t));
        }
}

void Tufts(Tile& tile, int variant, std::uint32_t seed, int count, Rgb dark, Rgb light)
{
    for (int k = 0; k < count; ++k) {
        // Even indices give x and odd ones y, so each tuft has two independent hashes, and raising
        // the count leaves the earlier tufts where they were.
        const int x = Spot(variant, 2 * k, seed, 1);
        const int y = Spot(variant, 2 * k + 1, seed, 2);
        tile.Set(x, y, dark);
        tile.Set(x, y + 1, dark);
        tile.Set(x - 1, y + 1, dark);
        tile.Set(x + 1, y + 1, dark);
        tile.Set(x, y - 1, light);
    }
}

void Stones(Tile& tile, int variant, std::uint32_t seed, int count, Rgb colour, float size)
{
    for (int k = 0; k < count; ++k) {
        // The reach grows with the size, so larger stones are placed farther in and still clear
        // the margin.
        const int reach = int(size) + 1;
        Ball(tile, Spot(variant, 2 * k + 40, seed, reach), Spot(variant, 2 * k + 41, seed, reach),
             size, colour);
    }
}

/// Plain variants (the first four) only lighten or darken a patch.
void PlainVariant(Tile& tile, int variant, std::uint32_t seed)
{
    // Variant 0 is the bare ground. Of the others, 2 is darkened and 1 and 3 are lightened. A
    // reach of 7 suffices for the radius of 8, because the patch has faded to nothing at exactly 8
    // pixels.
    if (variant == 0) return;
    const float factor = variant == 2 ? 0.9f : 1.08f;
    Patch(tile, Spot(variant, 90, seed, 7), Spot(variant, 91, seed, 7), 8.0f, factor);
}

void PaintGrass(Tile& tile, int variant)
{
    FillGround(tile, GrassGround);
    // Returning the call ends the painter here, so a variant gets either a patch or one of the
    // details below, not both.
    if (variant < 4) return PlainVariant(tile, variant, 13);
    // The remainder varies the number of tufts: variants 4 to 7 get 4, 5, 3 and 4.
    if (variant < 8) return Tufts(tile, variant, 14, 3 + variant % 3, {36, 74, 30}, {120, 170, 74});
    if (variant < 11) return Stones(tile, variant, 15, 1 + variant % 2, {128, 124, 116}, 1.6f);
    // Variants 11 to 13 get a single round bush; the reach of 5 covers its radius of 4.5.
    Ball(tile, Spot(variant, 0, 16, 5), Spot(variant, 1, 16, 5), 4.5f, {48, 96, 38});
}

void PaintMeadow(Tile& tile, int variant)
{
    FillGround(tile, MeadowGround);
    if (variant < 4) return PlainVariant(tile, variant, 73);
    // Tufts with yellow tips, from 2 to 5 of them depending on the variant.
    Tufts(tile, variant, 74, 2 + variant % 4, {60, 104, 40}, {240, 214, 90});
}

void PaintSand(Tile& tile, int variant)
{
    FillGround(tile, SandGround);
    if (variant < 4) return PlainVariant(tile, variant, 24);
    if (variant < 8) return Stones(tile, variant, 25, 1 + variant % 3, {150, 138, 120}, 1.4f);
    if (variant < 11) {
        const int x = Spot(variant, 0, 26, 4);
        const int y = Spot(variant, 1, 26, 1);
        // A stick nine pixels long whose last three pixels sit one lower. The x reach of 4 and y
        // reach of 1 used above match this shape and must change with it.
        for (int i = -4; i <= 4; ++i) tile.Set(x + i, y + (i > 1 ? 1 : 0), {112, 84, 54});
        return;
    }
    // At radius 1 only the centre pixel is lit and its four neighbours all count as rim, so each
    // shell is a bright dot in a small dark cross.
    Stones(tile, variant, 27, 2, {236, 214, 206}, 1.0f);  // shells
}

void PaintForest(Tile& tile, int variant)
{
    FillGround(tile, ForestGround);
    if (variant < 4) return PlainVariant(tile, variant, 33);
    const Rgb crowns[] = {{52, 110, 44}, {32, 82, 40}, {70, 120, 46}};
    // The same remainder picks both the size and the colour of the crown: variant 4 gets radius 7
    // with the second colour, variant 5 radius 8 with the third.
    Ball(tile, Spot(variant, 0, 34, 7), Spot(variant, 1, 34, 7), 6.0f + float(variant % 3),
         crowns[variant % 3]);
    // Drawn last, so the smaller tree covers part of the large one where their spots overlap.
    if (variant >= 10) Ball(tile, Spot(variant, 2, 35, 4), Spot(variant, 3, 35, 4), 3.5f, crowns[0]);
}

void PaintHills(Tile& tile, int variant)
{
    FillGround(tile, HillsGround);
    if (variant < 4) return PlainVariant(tile, variant, 42);
    if (variant < 9) return Stones(tile, variant, 43, 1 + variant % 3, {130, 124, 112}, 2.2f);
    Tufts(tile, variant, 44, 4, {86, 90, 44}, {170, 160, 100});
}

/// Small arched wave crests on water.
void Crests(Tile& tile, int variant, std::uint32_t seed, int count, int halfLength, Rgb colour)
{
    for (int k = 0; k < count; ++k) {
        const int x = Spot(variant, 2 * k, seed, halfLength);
        const int y = Spot(variant, 2 * k + 1, seed, 1);
        // Both ends stay on the base line and the middle is raised by a pixel. A half length of 2
        // raises only the centre of five pixels; 3 raises the middle three of seven.
        for (int i = -halfLength; i <= halfLength; ++i)
            tile.Set(x + i, y - (i > 1 - halfLength && i < halfLength - 1 ? 1 : 0), colour);
    }
}

void PaintShallow(Tile& tile, int variant)
{
    FillGround(tile, ShallowGround);
    if (variant < 4) return PlainVariant(tile, variant, 53);
    Crests(tile, variant, 54, 2 + variant % 3, 2, {176, 224, 232});
}

void PaintDeep(Tile& tile, int variant)
{
    FillGround(tile, DeepGround);
    if (variant < 4) return PlainVariant(tile, variant, 63);
    // Fewer but longer crests than in the shallows.
    Crests(tile, variant, 64, 1 + variant % 3, 3, {96, 138, 190});
}

void PaintMud(Tile& tile, int variant)
{
    FillGround(tile, MudGround);
    if (variant < 4) return PlainVariant(tile, variant, 84);
    if (variant < 9) {
        // Old tracks across the mud.
        for (int i = kMargin; i < kTilePixels - kMargin; i += 2) {
            // Rows 12 and 19 lie 3.5 pixels either side of the middle. The step of 2 leaves gaps,
            // so the tracks look broken and worn.
            tile.Set(i, 12, {62, 46, 32});
            tile.Set(i, 19, {62, 46, 32});
        }
        return;
    }
    Stones(tile, variant, 85, 2, {104, 92, 76}, 1.5f);
}

void PaintRock(Tile& tile, int variant)
{
    FillGround(tile, RockGround);
    if (variant < 4) return PlainVariant(tile, variant, 93);
    // Odd variants get boulders of radius 4, even ones of radius 3.
    Stones(tile, variant, 94, 1 + variant % 3, {138, 134, 128}, 3.0f + float(variant % 2));
}

void PaintReef(Tile& tile, int variant)
{
    FillGround(tile, ShallowGround);
    // Every reef tile shows rocks breaking the surface, ringed with foam.
    const int count = 2 + variant % 3;
    // There is no plain branch here, so the lowest variants get rocks as well.
    for (int k = 0; k < count; ++k) {
        const int x = Spot(variant, 2 * k, 111, 5);
        const int y = Spot(variant, 2 * k + 1, 111, 5);
        // The foam disc goes first and the smaller rock covers its middle, leaving the ring. In
        // the other order the rock would vanish.
        Ball(tile, x, y, 4.5f, {196, 226, 232});
        Ball(tile, x, y, 3.0f, {112, 100, 86});
    }
}

void PaintPlaza(Tile& tile, int variant)
{
    FillGround(tile, PlazaGround);
    if (variant < 4) return PlainVariant(tile, variant, 123);
    if (variant < 7) {
        Patch(tile, Spot(variant, 0, 124, 6), Spot(variant, 1, 124, 6), 6.0f, 0.6f);  // oil
        return;
    }
    if (variant < 10) {
        // Two strokes, each two pixels wide, run from row 6 to row 25. The second mirrors the
        // first through 31 - i, which keeps the cross centred.
        for (int i = kMargin + 2; i < kTilePixels - kMargin - 2; ++i) {  // painted cross
            tile.Set(i, i, {226, 190, 48});
            tile.Set(i + 1, i, {226, 190, 48});
            tile.Set(kTilePixels - 1 - i, i, {226, 190, 48});
            tile.Set(kTilePixels - 2 - i, i, {226, 190, 48});
        }
        return;
    }
    // A supply crate.
    const int x = Spot(variant, 0, 125, 5) - 5;
    // Spot returns a centre and the 5 subtracted turns it into a corner. Centres from 9 to 22 give
    // corners from 4 to 17, so the 11-pixel crate ends at 27 at the latest.
    const int y = Spot(variant, 1, 125, 5) - 5;
    tile.FillRect(x, y, 11, 11, {136, 100, 56});
    tile.Bevel(x, y, 11, 11, 1, {178, 138, 82}, {78, 56, 30}, false);
    // The braces run from 1 to 9, inside the one-pixel bevel, so the lit and shaded edges stay
    // whole.
    for (int i = 1; i < 10; ++i) {
        tile.Set(x + i, y + i, {96, 70, 38});
        tile.Set(x + 10 - i, y + i, {96, 70, 38});
    }
}

// ---- roads and bridges ----

bool OnRoad(int x, int y, int links)
{
    const float dx = std::fabs(float(x) - kCentre);
    const float dy = std::fabs(float(y) - kCentre);
    const bool acrossX = dx < kRoadHalfWidth;
    const bool acrossY = dy < kRoadHalfWidth;
    // The middle square is road whatever the links, and each link extends it to one edge.
    // Coordinates outside the tile work too: with a north link, y = -1 still counts as road.
    return (acrossX && acrossY) || (acrossX && (links & kLinkNorth) && y < kTilePixels / 2) ||
           (acrossX && (links & kLinkSouth) && y >= kTilePixels / 2) ||
           (acrossY && (links & kLinkWest) && x < kTilePixels / 2) ||
           (acrossY && (links & kLinkEast) && x >= kTilePixels / 2);
}

bool NearRoadEdge(int x, int y, int links, bool onRoad)
{
    // Pixels on both sides of the border are reported, since each compares its neighbours with its
    // own state. A linked arm continues past the tile in OnRoad, so no dark line is drawn where it
    // meets the next tile.
    return OnRoad(x - 1, y, links) != onRoad || OnRoad(x + 1, y, links) != onRoad ||
           OnRoad(x, y - 1, links) != onRoad || OnRoad(x, y + 1, links) != onRoad;
}

/// The links drawn in each column of the road row.
constexpr int kRoadColumns[kPlainColumns] = {
    kLinkEast | kLinkWest,
    kLinkNorth | kLinkSouth,
    kLinkNorth | kLinkEast | kLinkSouth | kLinkWest,
    kLinkNorth | kLinkEast,
    kLinkEast | kLinkSouth,
    kLinkSouth | kLinkWest,
    kLinkWest | kLinkNorth,
    kLinkEast | kLinkSouth | kLinkWest,
    kLinkNorth | kLinkSouth | kLinkWest,
    kLinkNorth | kLinkEast | kLinkWest,
    kLinkNorth | kLinkEast | kLinkSouth,
    kLinkEast | kLinkWest,
    kLinkNorth | kLinkSouth,
    0,
};

void PaintRoad(Tile& tile, int column)
{
    // The column indexes the table directly and must be below kPlainColumns; PaintTileSheet
    // ensures this with its remainder.
    const int links = kRoadColumns[column];
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) {
            const bool road = OnRoad(x, y, links);
            const bool edge = NearRoadEdge(x, y, links, road);
            if (!road) {
                // The same grass as in the grass row, so the verge continues into a neighbouring
                // grass tile.
                tile.Set(x, y, edge ? Shade(GrassGround(x, y), 0.78f) : GrassGround(x, y));
                continue;
            }
            Rgb c = Mix({146, 132, 106}, {176, 162, 130}, TileFbm(float(x), float(y), 17));
            if (TileGrain(x, y, 18) > 0.9f) c = Shade(c, 0.85f);
            // Wheel ruts four pixels either side of the middle.
            const float rx = std::fabs(std::fabs(float(x) - kCentre) - 4.5f);
            // Only a distance of exactly 4.5 passes the test below, because 3.5 and 5.5 both give
            // 1. The ruts are therefore single lines at pixels 11 and 20.
            const float ry = std::fabs(std::fabs(float(y) - kCentre) - 4.5f);
            // A rut is drawn only if this column or row of pixels reaches an edge as road. A
            // straight east-west road gets no north-south ruts, and the lone patch gets none at
            // all.
            const bool northSouth = OnRoad(x, 0, links) || OnRoad(x, kTilePixels - 1, links);
            const bool eastWest = OnRoad(0, y, links) || OnRoad(kTilePixels - 1, y, links);
            if ((rx < 1.0f && northSouth) || (ry < 1.0f && eastWest)) c = Shade(c, 0.88f);
            tile.Set(x, y, edge ? Shade(c, 0.74f) : c);
        }
    if (column == kRoadWornEastWest || column == kRoadWornNorthSouth)
        Patch(tile, 14, 17, 4.0f, 0.7f);  // a pothole
}

void PaintBridge(Tile& tile, int column)
{
    const bool northSouth = column % 2 == kBridgeNorthSouth;
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) {
            // Working in across and along lets one set of rules draw both directions.
            const int across = northSouth ? x : y;
            const int along = northSouth ? y : x;
            const float d = std::fabs(float(across) - kCentre);
            // Going outward from the deck, pixel 7 is the rail (distance 8.5), 6 and 5 are
            // shadowed water (9.5 and 10.5), and 4 is open water.
            if (d > kRoadHalfWidth + 1.0f) {
                const Rgb water = ShallowGround(x, y);
                tile.Set(x, y, d < kRoadHalfWidth + 3.0f ? Shade(water, 0.7f) : water);
            } else if (d > kRoadHalfWidth) {
                tile.Set(x, y, along % 8 < 2 ? Rgb{58, 40, 24} : Rgb{92, 64, 38});  // rails and posts
            } else {
                Rgb plank = Mix({120, 84, 50}, {156, 112, 68}, TileGrain(across / 3, along, 101));
                // Every fourth line is the gap between planks. Both 4 and the post spacing of 8
                // divide 32, so the pattern carries on across joined bridge tiles.
                if (along % 4 == 3) plank = Shade(plank, 0.7f);
                // The hash leaves out the position across the deck, so a whole line darkens from
                // rail to rail. The first two columns stay unworn.
                if (column >= 2 && HashUnit(std::uint32_t(column), std::uint32_t(along), 102) > 0.85f)
                    plank = Shade(plank, 0.82f);  // worn planks
                tile.Set(x, y, plank);
            }
        }
}

void PaintTile(Tile& tile, int row, int column)
{
    // The column serves as the variant, except for roads, where it selects the links, and bridges,
    // where it also sets the direction.
    switch (row) {
    case kGrass: return PaintGrass(tile, column);
    case kRoad: return PaintRoad(tile, column);
    case kSand: return PaintSand(tile, column);
    case kForest: return PaintForest(tile, column);
    case kHills: return PaintHills(tile, column);
    case kShallow: return PaintShallow(tile, column);
    case kDeep: return PaintDeep(tile, column);
    case kMeadow: return PaintMeadow(tile, column);
    case kMud: return PaintMud(tile, column);
    case kRock: return PaintRock(tile, column);
    case kBridge: return PaintBridge(tile, column);
    case kReef: return PaintReef(tile, column);
    default: return PaintPlaza(tile, column);
    }
}

}  // namespace

Rgb TerrainGround(TerrainRow row, int x, int y)
{
    // Must agree with the ground each painter in PaintTile uses, or blended tiles would not match
    // plain ones. A new row needs a case in both: without one it would be painted as plaza there
    // but treated as grass here.
    switch (row) {
    case kSand: return SandGround(x, y);
    case kForest: return ForestGround(x, y);
    case kHills: return HillsGround(x, y);
    case kShallow:
    case kBridge:
    case kReef: return ShallowGround(x, y);
    case kDeep: return DeepGround(x, y);
    case kMeadow: return MeadowGround(x, y);
    case kMud: return MudGround(x, y);
    case kRock: return RockGround(x, y);
    case kPlaza: return PlazaGround(x, y);
    default: return GrassGround(x, y);
    }
}

int RoadColumn(int links)
{
    // A dead end is widened to the straight road through it: a north link alone (1) becomes north
    // and south (5), which is column 1.
    if (links == kLinkNorth || links == kLinkSouth) links = kLinkNorth | kLinkSouth;
    if (links == kLinkEast || links == kLinkWest) links = kLinkEast | kLinkWest;
    // The first match wins, so the worn columns 11 and 12, which repeat the links of 0 and 1, are
    // never returned. No links at all match column 13.
    for (int column = 0; column < kPlainColumns; ++column)
        if (kRoadColumns[column] == links) return column;
    // Reached only when bits beyond the four links are set, as the table covers every combination
    // of those four after the widening above.
    return kPlainColumns - 1;
}

CImage PaintTileSheet()
{
    CImage sheet(kTilesPerRow * kTilePixels, kTerrainRows * kTilePixels);
    Tile tile(kTilePixels, kTilePixels);
    for (int row = 0; row < kTerrainRows; ++row)
        for (int column = 0; column < kTilesPerRow; ++column) {
            int mask = 0;
            // Plain columns skip the lookup. Where a later column has no blend, the plain tiles
            // start again through the remainder below, so column 14 would repeat column 0. The
            // mask matters only when a blend was found.
            const TerrainBlend* blend = column < kPlainColumns ? nullptr : BlendAtColumn(TerrainRow(row), column, mask);
            if (blend) PaintBlendTile(tile, *blend, mask);
            else PaintTile(tile, row, column % kPlainColumns);
            sheet.Paste(tile, column * kTilePixels, row * kTilePixels);
        }
    return sheet;
}

CImage ShrinkTileSheet(const CImage& sheet)
{
    // With 32-pixel tiles this is 8, so each small pixel averages 64 pixels of a single tile and
    // no colour leaks between tiles. Sheet sizes should be multiples of it, as leftover pixels at
    // the right and bottom are ignored.
    constexpr int kBlock = kTilePixels / kMiniTilePixels;
    CImage mini(sheet.Width() / kBlock, sheet.Height() / kBlock);
    for (int y = 0; y < mini.Height(); ++y)
        for (int x = 0; x < mini.Width(); ++x) {
            // Summed as int because 64 times 255 is 16320, far more than a colour byte holds. The
            // division rounds down: a sum of 6500 gives 101.
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < kBlock; ++dy)
                for (int dx = 0; dx < kBlock; ++dx) {
                    const Rgb c = sheet.At(x * kBlock + dx, y * kBlock + dy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            constexpr int kArea = kBlock * kBlock;
            mini.Set(x, y, {std::uint8_t(r / kArea), std::uint8_t(g / kArea), std::uint8_t(b / kArea)});
        }
    return mini;
}
