// The commands: the game folder's files found by the game's own names, the
// readers and writers run in turn.
#include "map/MapCommands.h"

#include <filesystem>

#include "map/GameMap.h"
#include "map/MapError.h"
#include "map/MapImport.h"
#include "map/MapRender.h"
#include "map/TerrainNames.h"
#include "map/TiledExport.h"
#include "map/TiledMap.h"
#include "map/TileSheet.h"
#include "ui/ScreenBuilder.h"

std::string InGameFolder(const std::string& gameFolder, const char* gameName)
{
    return (std::filesystem::path(gameFolder) / gameName).string();
}

void ExportMap(const std::string& gameFolder, const std::string& tmxFile)
{
    CImagePalette pixels;
    const TileSheet sheet = LoadTileSheet(InGameFolder(gameFolder, kTileSheet), pixels);
    const std::string mapFile = InGameFolder(gameFolder, kMapFile);
    const GameMap map = ReadGameMap(mapFile);
    ExportTiledMap(map, mapFile, sheet, ReadTerrainNames(InGameFolder(gameFolder, kTerrainNameFile)), tmxFile);
}

void ImportMap(const std::string& tiledFile, const std::string& gameFolder, const std::string& gemFile,
               std::optional<int> fill)
{
    CImagePalette pixels;
    const TileSheet sheet = LoadTileSheet(InGameFolder(gameFolder, kTileSheet), pixels);
    if (fill && (*fill < 0 || *fill >= sheet.tileCount)) {
        throw CMapError(sheet.bitmap, "--fill " + std::to_string(*fill) + " lies outside this tile sheet (tiles 0 to " +
                                          std::to_string(sheet.tileCount - 1) + ")");
    }
    WriteGameMap(ToGameMap(ReadTiledMap(tiledFile), sheet, fill), gemFile);
}

void RenderDataMap(const std::string& gameFolder, const std::string& pngFile, std::optional<int> cell)
{
    RenderMap(InGameFolder(gameFolder, kTileSheet), InGameFolder(gameFolder, kMapFile), pngFile, cell);
}
