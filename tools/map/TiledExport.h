// Writing the game's map as a Tiled map (.tmx) with its tileset (.tsx)
// beside it, as Tiled itself writes them.
#pragma once

#include <string>
#include <vector>

#include "map/GameMap.h"
#include "map/MissionTiled.h"
#include "map/TileSheet.h"

/// The tile properties that tell a modder in Tiled what each tile is.
inline constexpr const char* kTerrainProperty = "terrain";          ///< the class number
inline constexpr const char* kTerrainNameProperty = "terrainName";  ///< its name, where there is one
/// The name of the one tile layer and of the tileset.
inline constexpr const char* kTileLayerName = "tiles";
inline constexpr const char* kTilesetName = "dunmarch";

/// The tileset file that goes with tmxFile: the same name ending in .tsx.
std::string TilesetFileOf(const std::string& tmxFile);

/// The first global tile id of the unit tileset, which follows the sheet's.
std::uint32_t UnitFirstGid(const TileSheet& sheet);

/// Writes map (read from mapFile) as tmxFile and its tileset, whose image is
/// sheet's bitmap named relative to the tileset, and whose tiles carry
/// their terrain class and its name from names. With a mission, its
/// properties stand in for the title and its object layers follow the
/// tile layer, their tiles from the unit tileset UnitTilesetFileOf(tmxFile)
/// (which the caller writes). Throws CMapError for a cell whose tile Tiled
/// cannot show (outside the sheet) or a file that cannot be written.
void ExportTiledMap(const GameMap& map, const std::string& mapFile, const TileSheet& sheet,
                    const std::vector<std::string>& names, const std::string& tmxFile,
                    const TiledMission* mission = nullptr);
