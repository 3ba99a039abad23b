// The three commands of dunmarch-map on a game folder (the folder that
// holds data/, as the game's working directory), for the command line, the
// tests and the benchmarks alike.
#pragma once

#include <optional>
#include <string>

/// Exports the map of gameFolder's data as tmxFile with its tileset beside
/// it. Throws CMapError.
void ExportMap(const std::string& gameFolder, const std::string& tmxFile);

/// Imports the Tiled map tiledFile for gameFolder's tile sheet and writes
/// it to gemFile; nothing is written when it fails. Throws CMapError.
void ImportMap(const std::string& tiledFile, const std::string& gameFolder, const std::string& gemFile,
               std::optional<int> fill);

/// Draws the map of gameFolder's data whole into pngFile, cell pixels a
/// cell (by default as large as fits). Throws CMapError.
void RenderDataMap(const std::string& gameFolder, const std::string& pngFile, std::optional<int> cell);

/// A path below gameFolder: one of the game's own names (data/...).
std::string InGameFolder(const std::string& gameFolder, const char* gameName);
