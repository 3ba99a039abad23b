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

/// Draws the map of gameFolder's data whole into pngFile. Throws CMapError.
void RenderDataMap(const std::string& gameFolder, const std::string& pngFile);

/// A path below gameFolder: one of the game's own names (data/...).
std::string InGameFolder(const std::string& gameFolder, const char* gameName);
