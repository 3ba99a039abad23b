// A map as the game holds it, apart from a running game: the title line,
// the size and every cell's four values. Read with the game's own map
// reader and written by the one writer of map files.
#pragma once

#include <string>
#include <vector>

#include "gfx/TileMap.h"

struct GameMap
{
    std::string title;            ///< the file's first line, without its line end
    int width = 0;                ///< cells across
    int height = 0;               ///< cells down
    std::vector<MapCell> cells;   ///< width x height, row by row
};

/// Reads mapFile with CTileMap::LoadMap, as the game does, and its title
/// line. Throws CMapError when the game would get no cells from it.
GameMap ReadGameMap(const std::string& mapFile);

/// Writes map as a map file that LoadMap reads back to the same cells: the
/// title, the size, one map row a line. Written beside mapFile first and
/// then put in its place, so that a failed write leaves the old file.
/// Throws CMapError when the title cannot stand on one line or the file
/// cannot be written.
void WriteGameMap(const GameMap& map, const std::string& mapFile);

/// Writes text as file: beside it first, then put in its place, so that a
/// failed write leaves the old file. Throws CMapError when it cannot.
void ReplaceFile(const std::string& file, const std::string& text);
