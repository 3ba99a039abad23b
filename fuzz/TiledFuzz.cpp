// The shared part of the Tiled reader targets.
#include "TiledFuzz.h"

#include "FuzzSupport.h"
#include "gfx/TileMap.h"
#include "map/GameMap.h"
#include "map/MapCommands.h"
#include "map/MapError.h"
#include "map/MapImport.h"
#include "map/MissionTiled.h"
#include "map/TiledExport.h"
#include "map/TiledMap.h"
#include "map/TileSheet.h"
#include "map/UnitTileset.h"
#include "mission/Mission.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace {

// A relative name, so it lands in the scratch folder that PrepareTiledFolder enters. ImportOnce
// writes it anew for each conversion that succeeds and reads it straight back.
constexpr const char* kGemFile = "fuzz.gem";
constexpr int kFillTile = 3;

// These four are set once by PrepareTiledFolder and kept for the whole process. They are null
// until then, so it has to run before any input is taken.
CImagePalette* g_pixels;
TileSheet* g_sheet;
CWorld* g_world;
GameMap* g_defaultMap;

// Layers and objects are matched by position and compared exactly, so the same objects in another
// order count as different. Sizes are compared before any element, which keeps the indexes into b
// in range.
bool SameObjects(const std::vector<TiledObjectLayer>& a, const std::vector<TiledObjectLayer>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].objects.size() != b[i].objects.size()) return false;
        for (std::size_t j = 0; j < a[i].objects.size(); ++j) {
            const TiledObject& x = a[i].objects[j];
            const TiledObject& y = b[i].objects[j];
            if (x.name != y.name || x.type != y.type || x.gid != y.gid || x.x != y.x || x.y != y.y ||
                x.width != y.width || x.height != y.height || x.properties != y.properties) {
                return false;
            }
        }
    }
    return true;
}

/// The mission of a map that imported, when it is one: what the import
/// wrote reads back without an error and places every unit on the map.
void ImportMission(const TiledMap& map, const GameMap& game)
{
    ImportedMission imported;
    // A CMapError here means the import refused the mission, which is an allowed outcome. Any
    // other exception leaves the function and ends the run.
    try {
        if (!IsTiledMission(map)) return;
        imported = ToMissionFile(map, game, *g_sheet, *g_world);
    } catch (const CMapError&) {
        return;
    }
    MissionFile back;
    std::vector<MissionError> errors;
    // The written text is parsed again instead of relying on imported.mission, so a mistake in
    // writing it shows up as a read error or a different unit count.
    ReadMission(imported.text, back, errors);
    Require(errors.empty(), "an imported mission file reads back without an error");
    Require(CheckMissionOnWorld(back, *g_world).empty(), "an imported mission places every unit");
    Require(back.units.size() == imported.mission.units.size(), "an imported mission keeps its units");
    for (const MissionUnit& unit : back.units) {
        Require(unit.x >= 0 && unit.y >= 0 && unit.x < game.width && unit.y < game.height, "a unit stands on the map");
    }
}

// Conversion and writing share one try block, so either may refuse the map with CMapError. Reading
// back stands outside it: once a file has been written, failing to read it ends the run.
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
    // One index serves both cell lists, which is why the sizes are compared first; Require aborts
    // on a mismatch.
    for (std::size_t i = 0; i < game.cells.size(); ++i) {
        const MapCell& a = game.cells[i];
        const MapCell& b = back.cells[i];
        Require(a.aux1 == b.aux1 && a.tile == b.tile && a.aux3 == b.aux3 && a.aux4 == b.aux4,
                "the map file keeps every value of every cell");
        Require(a.tile >= 0 && a.tile < g_sheet->tileCount, "an imported tile lies in the sheet");
    }
    ImportMission(map, game);
}

}  // namespace

void PrepareTiledFolder()
{
    // Comes first because the paths used below are relative to the working directory.
    EnterScratchFolder();
    // The seeds' maps name this tileset; the export writes it beside sheet.tmx.
    ExportMap(".", "sheet.tmx");
    g_pixels = new CImagePalette;
    g_sheet = new TileSheet(LoadTileSheet(kTileSheet, *g_pixels));
    // And the unit tileset that the mission seeds' objects take their tiles from.
    g_world = new CWorld;
    g_world->LoadWorldDefs(kWorldFile);
    WriteUnitTileset(*g_world, UnitTilesetFileOf("sheet.tmx"));
    // The map the mission reader's inputs are placed on, as the game loads it.
    g_defaultMap = new GameMap(ReadGameMap(kMapFile));
    // CheckMissionOnWorld is asked about g_world, while the Tiled map takes its size from
    // g_defaultMap. Both load kMapFile, so they describe the same map.
    g_world->tileMap->Load(kTileSheet, kFirstTile, kLastTile, kTilePixels, kTilePixels, false);
    g_world->tileMap->LoadMap(kMapFile);
}

// Takes the input from text to mission, to Tiled, back to a mission and to Tiled again, then
// compares the two Tiled forms. Input that fails to read or to be placed is dropped quietly; after
// that, every failure is a broken rule.
void RoundTripMissionInput(const std::uint8_t* data, std::size_t size)
{
    MissionFile mission;
    std::vector<MissionError> errors;
    ReadMission(std::string(reinterpret_cast<const char*>(data), size), mission, errors);
    if (!errors.empty()) return;
    Require(mission.sides.size() >= std::size_t(kMinSides) && mission.sides.size() <= std::size_t(kMaxSides),
            "a mission read has 2 to 8 sides");
    for (const MissionUnit& unit : mission.units) {
        Require(unit.side >= 0 && std::size_t(unit.side) < mission.sides.size() && unit.facing >= 0 && unit.facing < kFacings,
                "a unit read has a declared side and a facing");
    }
    for (const MissionObjective& objective : mission.objectives) {
        // The index matters only for this kind of objective. A negative one turns huge in the
        // cast, so a single comparison catches both ends: with 2 areas, -1 fails just as 2 does.
        Require(objective.kind != ObjectiveKind::reach || std::size_t(objective.area) < mission.areas.size(),
                "a reach objective read names an area");
        Require(objective.kind != ObjectiveKind::keep || std::size_t(objective.unit) < mission.units.size(),
                "a keep objective read names a unit");
    }

    // Placed on the default map by the game's own check, through the
    // import's making of the world's map.
    TiledMap map;
    map.file = "fuzz.tmx";
    map.width = g_defaultMap->width;
    map.height = g_defaultMap->height;
    map.tileWidth = map.tileHeight = g_sheet->tileWidth;
    // Tiled numbers tiles across all tilesets: the sheet starts at 1, so gid 4 is its tile 3. The
    // unit tileset below and both exports must use this same first gid, or the objects' gids would
    // point at the wrong tiles.
    const std::uint32_t unitGid = UnitFirstGid(*g_sheet);
    map.tilesets = {TiledTileset{"", kTilesetName, 1, g_sheet->tileWidth, g_sheet->tileHeight, g_sheet->columns,
                                 g_sheet->tileCount, 0, 0},
                    TiledTileset{"", kUnitTilesetName, unitGid, g_sheet->tileWidth, g_sheet->tileHeight,
                                 kUnitTileColumns, int(g_world->unitTypes.size()) * kUnitTileColumns, 0, 0}};
    if (!CheckMissionOnWorld(mission, *g_world).empty()) return;
    TiledMission tiled;
    try {
        tiled = ToTiledMission(mission, "fuzz.mission", *g_world, g_defaultMap->title, unitGid, g_sheet->tileWidth);
    } catch (const CMapError& error) {
        // Require aborts here, so the code below never works on an unfilled mission.
        Require(false, std::string("a mission the game places exports to Tiled: ") + error.what());
    }
    // Only properties and object layers are filled in; the terrain reaches the import separately,
    // as g_defaultMap.
    map.properties = tiled.properties;
    map.objectLayers = tiled.objectLayers;
    ImportedMission back;
    try {
        back = ToMissionFile(map, *g_defaultMap, *g_sheet, *g_world);
    } catch (const CMapError& error) {
        Require(false, std::string("a mission exported to Tiled imports again: ") + error.what());
    }
    const TiledMission again =
        ToTiledMission(back.mission, "fuzz.mission", *g_world, g_defaultMap->title, unitGid, g_sheet->tileWidth);
    Require(again.properties == tiled.properties && SameObjects(again.objectLayers, tiled.objectLayers),
            "a mission comes back from Tiled the same");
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
    // ImportOnce swallows a refusal and takes the map as const, so the second run happens
    // regardless and starts from the same map.
    ImportOnce(map, std::nullopt);
    ImportOnce(map, kFillTile);
}
