// The shared part of the Tiled reader targets.
#include "TiledFuzz.h"

#include "FuzzSupport.h"
#include "map/GameMap.h"
#include "map/MapCommands.h"
#include "map/MapError.h"
#include "map/MapImport.h"
#include "map/MissionTiled.h"
#include "map/TiledMap.h"
#include "map/TileSheet.h"
#include "map/UnitTileset.h"
#include "mission/Mission.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace {

constexpr const char* kGemFile = "fuzz.gem";
constexpr int kFillTile = 3;

CImagePalette* g_pixels;
TileSheet* g_sheet;
CWorld* g_world;

/// The mission of a map that imported: what the import wrote reads back
/// without an error and places every unit on the map.
void ImportMission(const TiledMap& map, const GameMap& game)
{
    ImportedMission imported;
    try {
        imported = ToMissionFile(map, game, *g_sheet, *g_world);
    } catch (const CMapError&) {
        return;
    }
    MissionFile back;
    std::vector<MissionError> errors;
    ReadMission(imported.text, back, errors);
    Require(errors.empty(), "an imported mission file reads back without an error");
    Require(CheckMissionOnWorld(back, *g_world).empty(), "an imported mission places every unit");
    Require(back.units.size() == imported.mission.units.size(), "an imported mission keeps its units");
    for (const MissionUnit& unit : back.units) {
        Require(unit.x >= 0 && unit.y >= 0 && unit.x < game.width && unit.y < game.height, "a unit stands on the map");
    }
}

void ImportOnce(const TiledMap& map, std::optional<int> fill)
{
    GameMap game;
    try {
        game = ToGameMap(map, *g_sheet, fill);
        WriteGameMap(game, kGemFile);
    } catch (const CMapError&) {
        return;
    }
    const GameMap back = ReadGameMap(kGemFile);
    Require(back.width == game.width && back.height == game.height, "the map file keeps the size");
    Require(back.title == game.title, "the map file keeps the title");
    for (std::size_t i = 0; i < game.cells.size(); ++i) {
        const MapCell& a = game.cells[i];
        const MapCell& b = back.cells[i];
        Require(a.aux1 == b.aux1 && a.tile == b.tile && a.aux3 == b.aux3 && a.aux4 == b.aux4,
                "the map file keeps every value of every cell");
        Require(a.tile >= 0 && a.tile < g_sheet->tileCount, "an imported tile lies in the sheet");
    }
    if (IsTiledMission(map)) ImportMission(map, game);
}

}  // namespace

void PrepareTiledFolder()
{
    EnterScratchFolder();
    // The seeds' maps name this tileset; the export writes it beside sheet.tmx.
    ExportMap(".", "sheet.tmx");
    g_pixels = new CImagePalette;
    g_sheet = new TileSheet(LoadTileSheet(kTileSheet, *g_pixels));
    // And the unit tileset that the mission seeds' objects take their tiles from.
    g_world = new CWorld;
    g_world->LoadWorldDefs(kWorldFile);
    WriteUnitTileset(*g_world, UnitTilesetFileOf("sheet.tmx"));
}

void ImportTiledInput(const char* fileName, const std::uint8_t* data, std::size_t size)
{
    WriteFile(fileName, data, size);
    TiledMap map;
    try {
        map = ReadTiledMap(fileName);
    } catch (const CMapError&) {
        return;
    }
    ImportOnce(map, std::nullopt);
    ImportOnce(map, kFillTile);
}
