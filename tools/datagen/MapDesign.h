// Turning a map drawn as text (MapDrawings.h) into the game's map.
#pragma once

#include <optional>

#include "MapDrawings.h"
#include "Terrain.h"
#include "map/GameMap.h"

/// The terrain row a drawing's letter stands for; kTerrainRows for a
/// letter that stands for none.
TerrainRow LetterRow(char letter);

/// The map of a drawing: its title and every cell (0, tile, 0, 0). None
/// when the drawing is broken (a row of the wrong length or an unknown
/// letter).
std::optional<GameMap> MakeGameMap(const MapDrawing& drawing);
