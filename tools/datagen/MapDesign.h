// The default map, drawn as text, and its conversion to the game's map.
#pragma once

#include <optional>

#include "map/GameMap.h"

/// Map width and height in cells: the 160 x 160 minimap shows it whole.
constexpr int kMapSize = 40;

/// The default map: its title and every cell (0, tile, 0, 0). None when the
/// drawing is broken (a row of the wrong length or an unknown letter).
std::optional<GameMap> MakeDefaultMap();
