// The transition tiles where two terrains meet: for every pair of terrains
// that border each other on the maps, the 14 tiles of a Wang corner set in
// which each corner of the tile shows one of the two (the two tiles with
// four equal corners are the plain tiles of the rows).
//
// A transition tile lies in the row of the pair's lower terrain, so its
// terrain class is the lower one: the upper terrain is the one that spreads
// over its neighbours' corners when a map is drawn cell by cell, and the
// cell it spreads onto keeps the class it had (a beach cell with water in a
// corner is still beach for the tank, the water cell stays plain water).
// The rows after their 14 plain columns hold one block of 14 tiles per pair
// of that row, in the order of the table, at most kMaxBlendsPerRow blocks;
// a row with fewer pairs repeats its plain tiles in the blocks it leaves.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "Image.h"
#include "Terrain.h"

/// The corners of a transition tile; a set bit shows the upper terrain.
enum CornerBit
{
    kCornerNorthWest = 1,
    kCornerNorthEast = 2,
    kCornerSouthWest = 4,
    kCornerSouthEast = 8
};
/// Corner masks 0 to 15; 0 is the plain lower tile, 15 the plain upper one.
constexpr int kCornerMasks = 16;
constexpr int kAllCorners = kCornerMasks - 1;
/// Tiles a pair adds to its row: every mask but the two plain ones.
constexpr int kBlendTiles = kCornerMasks - 2;

/// Two terrains that meet and how the line between them is painted.
struct TerrainBlend
{
    TerrainRow lower;   ///< the terrain class of the pair's tiles
    TerrainRow upper;   ///< the terrain that spreads over corners
    float roughness;    ///< how far the line wanders from the straight one
    float softness;     ///< half-width of the band where both grounds mix
    Rgb rim;            ///< colour laid along the line (foam, shadow, kerb)
    float rimStrength;  ///< how much of rim at the line itself (0: none)
    float rimWidth;     ///< how far from the line the rim fades out
    bool rimOnUpper;    ///< the rim lies on the upper terrain's side
};

/// Every pair, grouped by their lower row.
std::span<const TerrainBlend> TerrainBlends();

/// Blocks of transition tiles in the fullest row.
constexpr int kMaxBlendsPerRow = 8;
/// Tiles in one row of the sheet (the game divides tile numbers by this).
constexpr int kTilesPerRow = kPlainColumns + kMaxBlendsPerRow * kBlendTiles;

/// The pair of lower and upper in TerrainBlends(), or -1.
int FindBlend(TerrainRow lower, TerrainRow upper);
/// The sheet column of pair blend's tile for a corner mask of 1 to 14.
int BlendColumn(int blend, int mask);

/// The terrain on each corner of a sheet tile, for a terrain brush:
/// north-west, north-east, south-west, south-east. False for a tile that
/// shows no terrain of a pair on its corners (roads, bridges, reefs, the
/// padding of a row's leftover blocks) and for a tile outside the sheet.
bool TileCorners(int tile, std::array<TerrainRow, 4>& corners);
/// Every terrain of a pair, in row order: the ones a brush paints.
std::vector<TerrainRow> BrushTerrains();
/// The mean colour of a terrain's ground.
Rgb GroundColour(TerrainRow row);

/// The pair whose tiles fill a column of row past the plain ones, with the
/// column's corner mask; null where the row has no pair for that block.
const TerrainBlend* BlendAtColumn(TerrainRow row, int column, int& mask);
/// Paints the transition tile of a pair with a corner mask of 1 to 14.
void PaintBlendTile(CImage& tile, const TerrainBlend& blend, int mask);
