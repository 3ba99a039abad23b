// The three commands of dunmarch-map on a game folder (the folder that
// holds data/, as the game's working directory), for the command line, the
// tests and the benchmarks alike.
#pragma once

#include <optional>
#include <string>

/// Exports the map of gameFolder's data as tmxFile with its tileset beside
/// it; with the data's mission file, the mission too, with the unit
/// tileset. Throws CMapError.
void ExportMap(const std::string& gameFolder, const std::string& tmxFile);

/// Writes the unit tileset of gameFolder's unit types that goes with
/// tmxFile (UnitTilesetFileOf), for Tiled maps to place units from that the
/// export of a map without a mission does not write. Throws CMapError.
void ExportUnitTileset(const std::string& gameFolder, const std::string& tmxFile);

/// Exports the map mapFile with the mission missionFile ("": none; paths
/// as the user gave them) for gameFolder's tile sheet and unit types.
/// Throws CMapError.
void ExportMission(const std::string& gameFolder, const std::string& mapFile, const std::string& missionFile,
                   const std::string& tmxFile);

/// Imports the Tiled map tiledFile for gameFolder's tile sheet and writes
/// it to gemFile, and a mission it holds to MissionFileOf(gemFile); nothing
/// is written when it fails. True when it wrote a mission. Throws CMapError.
bool ImportMap(const std::string& tiledFile, const std::string& gameFolder, const std::string& gemFile,
               std::optional<int> fill);

/// The mission file that goes with the map file gemFile: the data folder's
/// mission file beside its map file, else the same name ending in .mission.
std::string MissionFileOf(const std::string& gameFolder, const std::string& gemFile);

/// Draws the map of gameFolder's data whole into pngFile, cell pixels a
/// cell (by default as large as fits). Throws CMapError.
void RenderDataMap(const std::string& gameFolder, const std::string& pngFile, std::optional<int> cell);

/// A path below gameFolder: one of the game's own names (data/...).
std::string InGameFolder(const std::string& gameFolder, const char* gameName);
