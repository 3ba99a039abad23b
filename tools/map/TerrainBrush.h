// Tiled's terrain brush on the game's sheet: a Wang corner set with a
// colour for every terrain that meets another in the transition tiles,
// and the terrain on each corner of every tile, as datagen paints them.
// Painting grass, sand or water with the brush then lays the transition
// tiles by itself.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "map/TileSheet.h"

/// The name of the corner set in the tileset.
inline constexpr const char* kTerrainBrushName = "terrains";

/// Adds the corner set to tileset (a <tileset> element) when the sheet is
/// laid out as datagen paints the game's own (its columns and at least its
/// rows), each colour named from names by its terrain class; a sheet laid
/// out otherwise gets none, since the corners of its tiles are not known.
void AddTerrainBrush(pugi::xml_node tileset, const TileSheet& sheet, const std::vector<std::string>& names);
