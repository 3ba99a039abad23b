// Turning a map drawn as text (MapDrawings.h) into the map file.
#pragma once

#include <string>

#include "MapDrawings.h"
#include "Terrain.h"

/// The terrain row a drawing's letter stands for; kTerrainRows for a
/// letter that stands for none.
TerrainRow LetterRow(char letter);

/// The map file's text: a title line, the size, then four integers per
/// cell (0, tile, 0, 0), one map row per line. Empty when the drawing is
/// broken (a row of the wrong length or an unknown letter).
std::string MakeMapFile(const MapDrawing& drawing);
