// The default map, drawn as text, and its conversion to the map file.
#pragma once

#include <string>

/// Map width and height in cells: the 160 x 160 minimap shows it whole.
constexpr int kMapSize = 40;

/// The map file's text: a title line, the size, then four integers per
/// cell (0, tile, 0, 0), one map row per line. Empty when the drawing is
/// broken (a row of the wrong length or an unknown letter).
std::string MakeMapFile();
