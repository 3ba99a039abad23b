// The commands: the game folder's files found by the game's own names, the
// readers and writers run in turn.
#include "map/MapCommands.h"

#include <filesystem>

#include "check/DataCheck.h"
#include "map/GameMap.h"
#include "map/MapError.h"
#include "map/MapImport.h"
#include "map/MapRender.h"
#include "map/MissionTiled.h"
#include "map/TerrainNames.h"
#include "map/TiledExport.h"
#include "map/TiledMap.h"
#include "map/TileSheet.h"
#include "map/UnitTileset.h"
#include "ui/MissionScreen.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace fs = std::filesystem;

// Joined with the path operator, so gameName must be relative: an absolute one would replace
// gameFolder instead of extending it.
std::string InGameFolder(const std::string& gameFolder, const char* gameName)
{
    return (fs::path(gameFolder) / gameName).string();
}

namespace {

/// The unit types of gameFolder's data, loaded as the game loads them.
void LoadUnitTypes(const std::string& gameFolder, CWorld& world)
{
    // kWorldFile is passed bare, not through InGameFolder like the other names, so workingFolder
    // has to be constructed before the load and stay in scope until it returns.
    const CWorkingFolder workingFolder(gameFolder);
    world.LoadWorldDefs(kWorldFile);
}

}  // namespace

void ExportMission(const std::string& gameFolder, const std::string& mapFile, const std::string& missionFile,
                   const std::string& tmxFile)
{
    CImagePalette pixels;
    const TileSheet sheet = LoadTileSheet(InGameFolder(gameFolder, kTileSheet), pixels);
    const GameMap map = ReadGameMap(mapFile);
    const std::vector<std::string> names = ReadTerrainNames(InGameFolder(gameFolder, kTerrainNameFile));
    // A map alone needs no unit types: the world is not loaded, no unit tileset is written, and
    // the export gets no mission argument.
    if (missionFile.empty()) {
        ExportTiledMap(map, mapFile, sheet, names, tmxFile);
        return;
    }
    MissionFile mission;
    std::vector<MissionError> errors;
    // Only the first problem is reported, since CMapError carries a single line. This relies on
    // LoadMission leaving at least one entry in errors whenever it returns false.
    if (!LoadMission(missionFile.c_str(), mission, errors)) {
        throw CMapError(missionFile, errors.front().message, errors.front().line);
    }
    CWorld world;
    LoadUnitTypes(gameFolder, world);
    // Converted before either file is written, because ToTiledMission throws for a unit whose type
    // is not loaded.
    const TiledMission tiled = ToTiledMission(mission, missionFile, world, map.title, UnitFirstGid(sheet), sheet.tileWidth);
    WriteUnitTileset(world, UnitTilesetFileOf(tmxFile));
    ExportTiledMap(map, mapFile, sheet, names, tmxFile, &tiled);
}

void ExportMap(const std::string& gameFolder, const std::string& tmxFile)
{
    const std::string missionFile = InGameFolder(gameFolder, kMissionFile);
    std::error_code error;
    // The overload taking an error code does not throw; a lookup that fails counts as no mission
    // file, and the empty name makes ExportMission write the map alone.
    ExportMission(gameFolder, InGameFolder(gameFolder, kMapFile), fs::exists(missionFile, error) ? missionFile : "",
                  tmxFile);
}

void ExportUnitTileset(const std::string& gameFolder, const std::string& tmxFile)
{
    CWorld world;
    LoadUnitTypes(gameFolder, world);
    WriteUnitTileset(world, UnitTilesetFileOf(tmxFile));
}

bool ImportMap(const std::string& tiledFile, const std::string& gameFolder, const std::string& gemFile,
               std::optional<int> fill)
{
    CImagePalette pixels;
    const TileSheet sheet = LoadTileSheet(InGameFolder(gameFolder, kTileSheet), pixels);
    // Checked before the Tiled map is read, so ToGameMap can store fill in a cell without testing
    // it again. With 80 tiles, 0 to 79 pass and 80 is refused.
    if (fill && (*fill < 0 || *fill >= sheet.tileCount)) {
        throw CMapError(sheet.bitmap, "--fill " + std::to_string(*fill) + " lies outside this tile sheet (tiles 0 to " +
                                          std::to_string(sheet.tileCount - 1) + ")");
    }
    const TiledMap tiled = ReadTiledMap(tiledFile);
    const GameMap map = ToGameMap(tiled, sheet, fill);
    if (!IsTiledMission(tiled)) {
        WriteGameMap(map, gemFile);
        return false;
    }
    CWorld world;
    LoadUnitTypes(gameFolder, world);
    // The whole mission is converted in memory before the map is written: a mission that
    // ToMissionFile rejects by throwing leaves gemFile as it was.
    const ImportedMission mission = ToMissionFile(tiled, map, sheet, world);
    WriteGameMap(map, gemFile);
    ReplaceFile(MissionFileOf(gameFolder, gemFile), mission.text);
    return true;
}

std::string MissionFileOf(const std::string& gameFolder, const std::string& gemFile)
{
    // The paths are compared as written, without asking the disk. Any other name only changes its
    // extension: maps/ford.gem goes with maps/ford.mission.
    if (fs::path(gemFile) == fs::path(InGameFolder(gameFolder, kMapFile))) return InGameFolder(gameFolder, kMissionFile);
    return fs::path(gemFile).replace_extension(".mission").string();
}

void RenderDataMap(const std::string& gameFolder, const std::string& pngFile, std::optional<int> cell)
{
    RenderMap(InGameFolder(gameFolder, kTileSheet), InGameFolder(gameFolder, kMapFile), pngFile, cell);
}
