// The game's default data as the build assembles it: every named file is
// there and loads with the frames the game asks for, the tile rows agree
// with the unit types' terrain factors, both spawn tiles lead somewhere, a
// start writes nothing to the log, and datagen repeats its bytes.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <queue>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "check/DataCheck.h"
#include "defs/KeyedText.h"
#include "defs/Log.h"
#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "support/TestScreen.h"
#include "ui/BuiltScreen.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/ScreenBuilder.h"
#include "ui/Window.h"
#include "units/Directions.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTank = kTankSpawn.typeIndex;
constexpr int kBoat = kBoatSpawn.typeIndex;
constexpr int kSpriteFrames = 8;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the tests with the build folder as the working folder, as the game runs.
class DefaultData : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        before = fs::current_path();
        fs::current_path(DUNMARCH_RUN_DIR);
    }
    void TearDown() override { fs::current_path(before); }

    /// A world loaded from data/world.dat with the playfield's tile map,
    /// its cells from mapFile.
    void LoadWorld(CWorld& world, const char* mapFile = "data/map.gem")
    {
        ASSERT_TRUE(world.LoadWorldDefs("data/world.dat"));
        ASSERT_TRUE(world.tileMap->Load("data/palette.bmp", 0, kLastTile, kTileSize, kTileSize, false));
        ASSERT_TRUE(world.tileMap->LoadMap(mapFile));
        ASSERT_EQ(world.unitTypes.size(), 2u);
        ASSERT_NE(world.GetType(kTank), nullptr);
        ASSERT_NE(world.GetType(kBoat), nullptr);
    }

    fs::path before;
};

TEST_F(DefaultData, EveryFileTheDataFilesNameExists)
{
    const std::regex quoted("\"(data/[^\"]+)\"");
    std::vector<std::string> pending = {"data/windows.dat", "data/world.dat"};
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!seen.insert(name).second) continue;
        ASSERT_TRUE(fs::is_regular_file(name)) << name;
        if (fs::path(name).extension() != ".dat") continue;
        const std::string text = ReadFile(name);
        for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m)
            pending.push_back((*m)[1]);
    }
    // The two .dat roots, both unit type files and at least the 15 pictures.
    EXPECT_GE(seen.size(), 19u);
    for (const char* fixed : {"data/map.gem", "data/palette.bmp", "data/minipalette.bmp", "data/font.bmp"})
        EXPECT_TRUE(fs::is_regular_file(fixed)) << fixed;
}

struct WindowCase
{
    const char* name;
    const char* parent;  ///< null for the root
    int frames;          ///< 0: no picture of its own
    bool visible;
};

// Buttons show frame 0 released and frame 1 pressed; the order buttons and
// the menu wait hidden until a selection or the menu button shows them.
const WindowCase kWindows[] = {
    {"root", nullptr, 0, true},           {"playfield", "root", 1, true},
    {"statuspanel", "root", 1, true},     {"minimap", "statuspanel", 0, true},
    {"unitinfo", "statuspanel", 1, true}, {"btnshowmenu", "statuspanel", 2, true},
    {"btnattack", "statuspanel", 2, false}, {"btnmove", "statuspanel", 2, false},
    {"btnstop", "statuspanel", 2, false}, {"btnnewboat", "statuspanel", 2, true},
    {"btnnewtank", "statuspanel", 2, true}, {"menu", "root", 1, false},
    {"btncancel", "menu", 2, true},       {"btnexit", "menu", 2, true},
};

TEST_F(DefaultData, EveryWindowLoadsWithPicturesCutIntoFramesOfItsOwnSize)
{
    std::vector<std::unique_ptr<CWindow>> windows;
    auto find = [&](const char* name) -> CWindow* {
        for (auto& window : windows)
            if (std::string(window->name) == name) return window.get();
        return nullptr;
    };
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<CWindow>(screen);
        window->w = 0;
        window->h = 0;
        ASSERT_TRUE(window->Load("data/windows.dat", c.name));
        ASSERT_GT(window->w, 0);
        ASSERT_GT(window->h, 0);
        EXPECT_EQ(window->visible, c.visible);
        EXPECT_EQ(window->appearance.frameCount, c.frames);
        if (c.frames > 0) {
            ASSERT_NE(window->appearance.surface, nullptr);
            // Frames lie side by side, each exactly the window's size.
            EXPECT_EQ(window->appearance.surface->w, c.frames * window->w);
            EXPECT_EQ(window->appearance.surface->h, window->h);
        } else {
            EXPECT_NE(window->blank, nullptr);
        }
        if (c.parent) {
            const CWindow* parent = find(c.parent);
            ASSERT_NE(parent, nullptr);
            // Placed relative to the parent, and inside it.
            EXPECT_GE(window->x, 0);
            EXPECT_GE(window->y, 0);
            EXPECT_LE(window->x + window->w, parent->w);
            EXPECT_LE(window->y + window->h, parent->h);
        }
        windows.push_back(std::move(window));
    }
    // 15 x 15 whole tiles, and the minimap shows the 40 x 40 map whole.
    EXPECT_EQ(find("playfield")->w, 15 * kTileSize);
    EXPECT_EQ(find("playfield")->h, 15 * kTileSize);
    EXPECT_EQ(find("minimap")->w, 160);
    EXPECT_EQ(find("minimap")->h, 160);
    EXPECT_EQ(find("unitinfo")->w, 128);
    EXPECT_EQ(find("unitinfo")->h, 128);
    // The menu lies over the playfield, not over the status panel.
    EXPECT_LE(find("menu")->x + find("menu")->w, find("playfield")->w);
}

TEST_F(DefaultData, SheetsAndFontLoadWithTheFramesTheGameAsksFor)
{
    CImagePalette tiles, miniTiles;
    ASSERT_TRUE(tiles.Load("data/palette.bmp", 0, kLastTile, kTileSize, kTileSize, false));
    ASSERT_TRUE(miniTiles.Load("data/minipalette.bmp", 0, kLastTile, 4, 4, false));
    // 126 tiles a row, 13 rows: every one of the 1638 frames lies inside.
    EXPECT_EQ(tiles.surface->w, 126 * kTileSize);
    EXPECT_EQ(tiles.surface->h, 13 * kTileSize);
    EXPECT_EQ(miniTiles.surface->w, 126 * 4);
    EXPECT_EQ(miniTiles.surface->h, 13 * 4);

    CFont font;
    ASSERT_TRUE(font.Load("data/font.bmp"));
    EXPECT_EQ(font.glyphWidth, 8);
    EXPECT_EQ(font.glyphHeight, 16);

    CWorld world;
    LoadWorld(world);
    EXPECT_EQ(world.unitMarker.frameCount, 1);
    for (int typeIndex : {kTank, kBoat}) {
        const CUnitType& type = *world.GetType(typeIndex);
        SCOPED_TRACE(type.name);
        EXPECT_EQ(type.typeId, typeIndex);
        EXPECT_EQ(type.palette.frameCount, kSpriteFrames);
        ASSERT_NE(type.palette.surface, nullptr);
        EXPECT_EQ(type.palette.surface->w * type.palette.surface->h, kSpriteFrames * kTileSize * kTileSize);
        EXPECT_EQ(type.infopal.frameCount, 1);
        // The name fits the info panel's 9 characters.
        EXPECT_LE(std::string(type.name).size(), 9u);
        // Move, Attack and Stop: the only order buttons on the screen.
        EXPECT_EQ(std::vector<int>(type.actionbuttons, type.actionbuttons + kActionButtonCount),
                  (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 1}));
        // A fight takes several attack orders of 5 points each.
        EXPECT_GE(type.maxhealth / 5, 4);
        EXPECT_GT(type.attackrange, 1.5f);
    }
    EXPECT_STREQ(world.GetType(kTank)->name, "Tank");
    EXPECT_STREQ(world.GetType(kBoat)->name, "Boat");
}

/// The mean colour of one row of tiles in the 24-bit tile sheet file.
struct MeanColour
{
    double r, g, b;
};

MeanColour RowColour(SDL_Surface* sheet, int row)
{
    MeanColour sum{0, 0, 0};
    for (int y = row * kTileSize; y < (row + 1) * kTileSize; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            Uint8 r, g, b;
            const Uint8* p = static_cast<const Uint8*>(sheet->pixels) + y * sheet->pitch + x * 3;
            SDL_GetRGB(Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16, sheet->format, &r, &g, &b);
            sum.r += r;
            sum.g += g;
            sum.b += b;
        }
    const double n = double(kTileSize) * sheet->w;
    return {sum.r / n, sum.g / n, sum.b / n};
}

bool Passable(const CUnitType& type, int terrain)
{
    return type.TerrainFactor(terrain) < kImpassable;
}

TEST_F(DefaultData, TileRowsLookLikeTheTerrainTheUnitTypesExpect)
{
    CWorld world;
    LoadWorld(world);
    const CUnitType& tank = *world.GetType(kTank);
    const CUnitType& boat = *world.GetType(kBoat);
    SDL_Surface* sheet = SDL_LoadBMP("data/palette.bmp");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->format->BytesPerPixel, 3);
    const int rows = sheet->h / kTileSize;
    int waterRows = 0, landRows = 0;
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(row);
        // No terrain is open to both: the boat keeps to water, the tank to land.
        EXPECT_FALSE(Passable(tank, row) && Passable(boat, row));
        const MeanColour c = RowColour(sheet, row);
        const bool blue = c.b > c.r && c.b > c.g * 0.95;
        if (Passable(boat, row)) {
            EXPECT_TRUE(blue) << c.r << " " << c.g << " " << c.b;
            ++waterRows;
        }
        if (Passable(tank, row)) {
            EXPECT_FALSE(blue) << c.r << " " << c.g << " " << c.b;
            ++landRows;
        }
    }
    SDL_FreeSurface(sheet);
    EXPECT_GE(waterRows, 2);
    EXPECT_GE(landRows, 5);
    // Rows the sheet does not have are closed to both.
    for (int terrain = rows; terrain < kTerrainClasses; ++terrain)
        EXPECT_FALSE(Passable(tank, terrain) || Passable(boat, terrain)) << terrain;
    // Every pace is whole: roads faster than grass, grass faster than forest.
    EXPECT_LT(tank.TerrainFactor(1), tank.TerrainFactor(0));
    EXPECT_LT(tank.TerrainFactor(0), tank.TerrainFactor(3));
    EXPECT_LT(boat.TerrainFactor(6), boat.TerrainFactor(5));
    for (const CUnitType* type : {&tank, &boat})
        for (int terrain = 0; terrain < kTerrainClasses; ++terrain)
            if (Passable(*type, terrain)) {
                EXPECT_LE(type->TerrainFactor(terrain), 1.0f) << terrain;
            }
}

/// The tiles a unit of typeIndex can reach from (x, y) over its passable
/// terrain, in eight directions as routes go, and the farthest of them.
struct Reach
{
    int tiles;
    TileXY farthest;
};

Reach Flood(const CWorld& world, int typeIndex, int x, int y)
{
    const CTileMap& map = *world.tileMap;
    const CUnitType& type = *world.GetType(typeIndex);
    std::vector<int> distance(std::size_t(map.width) * std::size_t(map.height), -1);
    std::queue<TileXY> open;
    distance[std::size_t(y * map.width + x)] = 0;
    open.push({x, y});
    Reach reach{0, {x, y}};
    int farthest = 0;
    while (!open.empty()) {
        const TileXY at = open.front();
        open.pop();
        ++reach.tiles;
        const int d = distance[std::size_t(at.y * map.width + at.x)];
        if (d > farthest) {
            farthest = d;
            reach.farthest = at;
        }
        for (const DirectionStep& step : kDirections) {
            const MapCell* next = map.CellAt(at.x + step.dx, at.y + step.dy);
            if (!next || !Passable(type, next->terrain)) continue;
            int& seen = distance[std::size_t((at.y + step.dy) * map.width + at.x + step.dx)];
            if (seen >= 0) continue;
            seen = d + 1;
            open.push({at.x + step.dx, at.y + step.dy});
        }
    }
    return reach;
}

/// The spawn's unit reaches at least minimumTiles tiles, some of them at
/// least minimumDistance steps away, and the game's route search finds the
/// way to the farthest of them over open tiles.
void ExpectReach(CWorld& world, const SpawnPoint& spawn, int minimumTiles, int minimumDistance)
{
    const CTileMap& map = *world.tileMap;
    const int type = spawn.typeIndex;
    const int x = spawn.tileX;
    const int y = spawn.tileY;
    SCOPED_TRACE(world.GetType(type)->name);
    const int index = world.SpawnUnit(type, x, y);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(Passable(*world.GetType(type), map.CellAt(x, y)->terrain));
    const Reach reach = Flood(world, type, x, y);
    EXPECT_GE(reach.tiles, minimumTiles);
    EXPECT_GE(std::max(std::abs(reach.farthest.x - x), std::abs(reach.farthest.y - y)), minimumDistance);

    CUnit& unit = *world.GetUnit(index);
    ASSERT_TRUE(unit.FindPath(reach.farthest.x, reach.farthest.y, unit.tileX, unit.tileY));
    TileXY at = {unit.tileX, unit.tileY};
    for (const std::int8_t code : unit.path) {
        at = {at.x + kDirections[code].dx, at.y + kDirections[code].dy};
        ASSERT_TRUE(Passable(*world.GetType(type), map.CellAt(at.x, at.y)->terrain));
    }
    EXPECT_EQ(at, reach.farthest);
}

TEST_F(DefaultData, SpawnTilesAreOpenAndLeadFarAcrossTheMap)
{
    CWorld world;
    LoadWorld(world);
    const CTileMap& map = *world.tileMap;
    ASSERT_EQ(map.width, 40);
    ASSERT_EQ(map.height, 40);
    for (int i = 0; i < map.width * map.height; ++i) {
        EXPECT_GE(map.cells[std::size_t(i)].tile, 0);
        EXPECT_LE(map.cells[std::size_t(i)].tile, kLastTile);
    }

    // Of the map's 1600 tiles.
    ExpectReach(world, kTankSpawn, 800, 25);
    ExpectReach(world, kBoatSpawn, 250, 25);
}

struct ShippedMap
{
    const char* file;
    int size;          ///< cells across and down
    int tankTiles;     ///< the least the tank must reach
    int tankDistance;  ///< in steps from its spawn tile, at least
    int boatTiles;
    int boatDistance;
};

// The islands are the boat's map: the tank has only its home island.
// On the pass the tank crosses the whole map; the boat has its lake and
// the river down to the first bridge.
const ShippedMap kShippedMaps[] = {
    {"data/maps/islands.gem", 64, 60, 5, 2500, 50},
    {"data/maps/pass.gem", 64, 3000, 50, 150, 20},
};

TEST_F(DefaultData, ShippedMapsPassTheCheckerAndLeadFromTheirSpawnTiles)
{
    for (const ShippedMap& shipped : kShippedMaps) {
        SCOPED_TRACE(shipped.file);
        std::string findings;
        for (const Finding& finding : CheckData(".", shipped.file).InFileOrder())
            findings += finding.file + ":" + std::to_string(finding.line) + ": " + finding.message + "\n";
        EXPECT_EQ(findings, "");

        CWorld world;
        LoadWorld(world, shipped.file);
        ASSERT_EQ(world.tileMap->width, shipped.size);
        ASSERT_EQ(world.tileMap->height, shipped.size);
        ExpectReach(world, kTankSpawn, shipped.tankTiles, shipped.tankDistance);
        ExpectReach(world, kBoatSpawn, shipped.boatTiles, shipped.boatDistance);
    }
}

/// The set pixels of one 32 x 32 frame of a sprite sheet file.
using Mask = std::vector<bool>;

Mask FrameMask(SDL_Surface* sheet, int frame, int& nearBlack)
{
    Mask mask(kTileSize * kTileSize);
    const int columns = sheet->w / kTileSize;
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
            const Uint8* p = static_cast<const Uint8*>(sheet->pixels) +
                             ((frame / columns) * kTileSize + y) * sheet->pitch +
                             ((frame % columns) * kTileSize + x) * 3;
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            // The 16-bit screen keeps 5 bits of blue and red, 6 of green:
            // anything darker would turn transparent there.
            if (!black && p[0] < 8 && p[1] < 4 && p[2] < 8) ++nearBlack;
            mask[std::size_t(y * kTileSize + x)] = !black;
        }
    return mask;
}

int RowWidth(const Mask& mask, int y)
{
    return int(std::count(mask.begin() + y * kTileSize, mask.begin() + (y + 1) * kTileSize, true));
}

TEST_F(DefaultData, SpritesFaceTheirDirectionCodesWithoutDarkFringes)
{
    std::vector<Mask> upright;
    for (const char* file : {"data/tank.bmp", "data/boat.bmp"}) {
        SCOPED_TRACE(file);
        SDL_Surface* sheet = SDL_LoadBMP(file);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->format->BytesPerPixel, 3);
        int nearBlack = 0;
        std::vector<Mask> frames;
        for (int frame = 0; frame < kSpriteFrames; ++frame) frames.push_back(FrameMask(sheet, frame, nearBlack));
        SDL_FreeSurface(sheet);
        EXPECT_EQ(nearBlack, 0);
        // Turning a frame a quarter clockwise on screen gives the frame two
        // codes lower (down becomes left, down-right becomes down-left).
        for (int frame = 0; frame < kSpriteFrames; ++frame) {
            const Mask& turned = frames[std::size_t((frame + kSpriteFrames - 2) % kSpriteFrames)];
            int differing = 0;
            for (int y = 0; y < kTileSize; ++y)
                for (int x = 0; x < kTileSize; ++x)
                    differing += frames[std::size_t(frame)][std::size_t(y * kTileSize + x)] !=
                                 turned[std::size_t(x * kTileSize + (kTileSize - 1 - y))];
            EXPECT_EQ(differing, 0) << "frame " << frame;
        }
        // Facing up (code 5), the narrow front (barrel, bow) is at the top
        // and the broad back below.
        const Mask& up = frames[5];
        int top = 0, bottom = kTileSize - 1;
        while (top < bottom && RowWidth(up, top) == 0) ++top;
        while (bottom > top && RowWidth(up, bottom) == 0) --bottom;
        constexpr int kEndRows = 6;
        int front = 0, back = 0;
        for (int i = 0; i < kEndRows; ++i) {
            front += RowWidth(up, top + i);
            back += RowWidth(up, bottom - i);
        }
        EXPECT_LT(front * 3, back * 2);
        upright.push_back(up);
    }
    // A tank and a boat differ clearly from above.
    int differing = 0;
    for (std::size_t i = 0; i < upright[0].size(); ++i) differing += upright[0][i] != upright[1][i];
    EXPECT_GT(differing, 100);
}

TEST_F(DefaultData, FontHoldsLightPrintableGlyphsOnPureBlack)
{
    SDL_Surface* sheet = SDL_LoadBMP("data/font.bmp");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->format->BytesPerPixel, 3);
    const int cellW = sheet->w / 16, cellH = sheet->h / 16;
    std::vector<int> lit(256);
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(sheet->pixels) + y * sheet->pitch + x * 3;
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            if (black) continue;
            EXPECT_GE(std::min({p[0], p[1], p[2]}), 200) << x << "," << y;
            ++lit[std::size_t((y / cellH) * 16 + x / cellW)];
        }
    SDL_FreeSurface(sheet);
    for (int c = 0; c < 256; ++c) {
        const bool printable = c > ' ' && c < 127;
        EXPECT_EQ(lit[std::size_t(c)] > 0, printable) << "byte " << c;
    }
}

TEST_F(DefaultData, StartingTheGameWritesNothingToTheLog)
{
    TempDir folder;
    const std::string log = folder.File("logfile.log");
    g_logFile.open(log, std::ios::out | std::ios::trunc);
    ASSERT_TRUE(g_logFile.is_open());
    g_screen = screen;
    BuildScreen();
    g_logFile.close();
    EXPECT_EQ(ReadFile(log), "");

    ASSERT_NE(g_root, nullptr);
    EXPECT_EQ(g_world->unitTypes.size(), 2u);
    EXPECT_EQ(g_world->tileMap->width, 40);
    // The new tank and the new boat land on their spawn tiles.
    for (const SpawnPoint& spawn : kSpawnPoints) {
        EXPECT_TRUE(g_input->SpawnUnit(spawn.typeIndex, spawn.tileX, spawn.tileY)) << spawn.button;
    }

    ReleaseBuiltScreen();
}

TEST(Datagen, PaintsTheSameBytesAsTheBuildAndTheCommittedMap)
{
    TempDir folder;
    const fs::path tool = fs::path(DUNMARCH_RUN_DIR) / "tools" / "datagen";
    ASSERT_EQ(std::system((tool.string() + " " + folder.Path()).c_str()), 0);
    ASSERT_EQ(std::system((tool.string() + " --map " + folder.File("map.gem")).c_str()), 0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++files;
        const std::string made = ReadFile(entry.path());
        EXPECT_FALSE(made.empty());
        EXPECT_TRUE(made == ReadFile(fs::path(DUNMARCH_RUN_DIR) / "data" / name));
        if (name == "map.gem") {
            EXPECT_TRUE(made == ReadFile(fs::path(DUNMARCH_SOURCE_DIR) / "data" / name));
        }
    }
    EXPECT_EQ(files, 21);
}

}  // namespace
