// The terrain rows of the tile sheet and the painting of the tile sheet and
// its 4 x 4 miniature.
//
// The game takes a cell's terrain class from the row of the sheet that holds
// its tile, so the row numbers below are the classes the unit type files
// give factors for (data/tank.dat, data/boat.dat):
//   0 grass   1 road    2 sand    3 forest  4 hills   5 shallow water
//   6 deep water        7 meadow  8 mud     9 rock   10 bridge  11 reef
//  12 plaza
// Every tile of a row is painted over the same tile-periodic ground, and a
// variant only adds details that keep clear of the tile's edges, so any two
// tiles of a row meet without a seam.
#pragma once

#include "Image.h"

/// The terrain classes, one per row of the tile sheet.
enum TerrainRow
{
    kGrass,
    kRoad,
    kSand,
    kForest,
    kHills,
    kShallow,
    kDeep,
    kMeadow,
    kMud,
    kRock,
    kBridge,
    kReef,
    kPlaza,
    kTerrainRows
};

/// The first columns of every row: its plain tiles (the road row: one per
/// set of links). The transition tiles of Blends.h follow them.
constexpr int kPlainColumns = 14;
/// Edge of a minimap tile in pixels.
constexpr int kMiniTilePixels = 4;

/// The neighbours a road tile links to.
enum RoadLink
{
    kLinkNorth = 1,
    kLinkEast = 2,
    kLinkSouth = 4,
    kLinkWest = 8
};

/// Columns of the road row that repeat a straight road with wear on it.
constexpr int kRoadWornEastWest = 11;
constexpr int kRoadWornNorthSouth = 12;
/// Columns of the bridge row: even columns span east-west, odd north-south.
constexpr int kBridgeEastWest = 0;
constexpr int kBridgeNorthSouth = 1;

/// The road row's column for a set of RoadLink bits; a road with one link
/// is drawn straight through, one with none as a lone patch.
int RoadColumn(int links);

/// The ground a row's tiles are painted on at pixel (x, y) of a tile; it
/// repeats every tile (roads lie on grass, bridges and reefs in shallows).
Rgb TerrainGround(TerrainRow row, int x, int y);

/// The tile sheet: kTerrainRows rows of kTilesPerRow tiles, 32 x 32 each.
CImage PaintTileSheet();
/// The same sheet with every tile shrunk to 4 x 4 by averaging.
CImage ShrinkTileSheet(const CImage& sheet);
