// Turning a Tiled map into the game's map: one layer of unflipped tiles of
// the game's sheet, with the values the game keeps but does not use taken
// from the layer's properties.
#pragma once

#include <optional>
#include <string>

#include "map/GameMap.h"
#include "map/TiledMap.h"
#include "map/TileSheet.h"

/// The layer properties that carry a cell value the game keeps but does
/// not use: every cell's value, row by row, as comma-separated integers.
/// Absent when the value is 0 in every cell.
struct AuxProperty
{
    const char* name;          ///< the property's name
    std::int32_t MapCell::*field;  ///< the cell value it carries
};
inline constexpr AuxProperty kAuxProperties[] = {
    {"aux1", &MapCell::aux1},
    {"aux3", &MapCell::aux3},
    {"aux4", &MapCell::aux4},
};
/// The map property that carries the map file's title line.
inline constexpr const char* kTitleProperty = "title";

/// The game's map of map, drawn from sheet. An empty cell (gid 0) gets the
/// tile fill when it is given. Throws CMapError, naming the file, the layer
/// and the cell, for what the game cannot hold: an infinite map, more than
/// one layer holding tiles, a flipped or rotated tile, a tileset that is
/// not the sheet, a tile outside it, an empty cell without fill, or a value
/// property that does not hold one integer per cell.
GameMap ToGameMap(const TiledMap& map, const TileSheet& sheet, std::optional<int> fill);
