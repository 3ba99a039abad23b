// CTileMap::LoadMap on arbitrary bytes, into three maps: one with the
// game's tile sheet, one whose sheet never loaded and one whose sheet is a
// single column of tiles (so terrain classes run far past the terrain
// table). Each loaded map is drawn at both ends of its scroll range, and a
// small enough one is played on: units of two types are placed, ordered to
// move and attack across it, and updated with the game's invariants checked
// after every turn.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "gfx/TileMap.h"
#include "robustness/GameInvariants.h"
#include "ui/GameGlobals.h"
#include "ui/Window.h"
#include "units/Orders.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

constexpr const char* kMapFile = "fuzz.gem";
constexpr const char* kNarrowSheet = "narrow.bmp";
constexpr int kTilePixels = 32;
constexpr int kTiles = 182;
constexpr int kViewPixels = 480;
constexpr std::int64_t kLargestPlayedMap = 1024;  // cells; routes over more cost too much per run
constexpr int kUnits = 6;
constexpr int kTurns = 32;

CTileMap* g_maps[3];
CWindow* g_window;
CFreeSlotGuard g_guard;

void AddType(std::initializer_list<float> factors, float attackrange, int maxhealth)
{
    auto* type = new CUnitType;
    int terrain = 0;
    for (float factor : factors) type->terraincost[terrain++] = factor;
    type->attackrange = attackrange;
    type->maxhealth = maxhealth;
    type->typeId = int(g_world->unitTypes.size());
    g_world->unitTypes.push_back(type);
}

void MakeNarrowSheet()
{
    SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, kTilePixels, kTilePixels * kTiles, 16, 0, 0, 0, 0);
    SDL_SaveBMP(sheet, kNarrowSheet);
    SDL_FreeSurface(sheet);
}

void CheckLoaded(const CTileMap& map)
{
    Require(map.width > 0 && map.height > 0 && map.cells != nullptr, "a loaded map has cells");
    Require(map.scrollX == 0 && map.scrollY == 0, "a loaded map starts at (0, 0)");
    for (std::int64_t i = 0; i < std::int64_t(map.width) * map.height; ++i) {
        Require(map.cells[std::size_t(i)].occupant == -1, "every cell of a loaded map is empty");
    }
}

void DrawBothEnds(CTileMap& map)
{
    map.window = g_window;
    map.Draw();
    map.scrollX = map.width > map.viewColumns ? map.width - map.viewColumns : 0;
    map.scrollY = map.height > map.viewRows ? map.height - map.viewRows : 0;
    map.Draw();
    map.scrollX = map.scrollY = 0;
}

void Play(CTileMap& map)
{
    g_world->tileMap = &map;
    g_world->units.clear();
    g_world->freeSlots.clear();
    g_guard.Forget();
    // Units on the first cells of each row band, ordered to the far corner
    // and at each other.
    for (int i = 0; i < kUnits; ++i) {
        g_world->SpawnUnit(i % 2, (i * 7) % map.width, (i * 5) % map.height);
    }
    for (std::size_t i = 0; i < g_world->units.size(); ++i) {
        CUnit& unit = g_world->units[i];
        if (i % 3 == 2) {
            const CUnit& target = g_world->units[(i + 1) % g_world->units.size()];
            unit.GiveOrder(ORDER_ATTACK, target.tileX, target.tileY);
        } else {
            unit.GiveOrder(ORDER_MOVE, map.width - 1 - unit.tileX, map.height - 1 - unit.tileY);
        }
    }
    for (int turn = 0; turn < kTurns; ++turn) {
        for (std::size_t i = 0; i < g_world->units.size(); ++i) {
            if (g_world->units[i].typeIndex >= 0) g_world->units[i].Update();
        }
        for (const std::string& fault : g_guard.Check(*g_world)) Require(false, fault);
        for (const std::string& fault : CheckGameInvariants(*g_world, nullptr, nullptr)) Require(false, fault);
        g_guard.Poison(*g_world);
    }
    g_world->units.clear();
    g_world->freeSlots.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    StartVideo();
    MakeNarrowSheet();
    g_window = new CWindow(g_screen);
    g_window->w = kViewPixels;
    g_window->h = kViewPixels;
    g_world = new CWorld;
    AddType({0.5f, 0.25f, 0.5f, 1.0f, 1.0f, kImpassable, kImpassable, 0.5f, 1.0f, kImpassable, 0.25f}, 4.5f, 10);
    AddType({kImpassable, kImpassable, kImpassable, kImpassable, kImpassable, 0.5f, 0.25f}, 1.5f, 10);
    for (CTileMap*& map : g_maps) map = new CTileMap;
    delete g_world->tileMap;
    g_world->tileMap = g_maps[0];
    g_maps[0]->Load("data/palette.bmp", 0, kTiles - 1, kTilePixels, kTilePixels, false);
    g_maps[2]->Load(kNarrowSheet, 0, kTiles - 1, kTilePixels, kTilePixels, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFile(kMapFile, data, size);
    for (CTileMap* map : g_maps) {
        if (!map->LoadMap(kMapFile)) continue;
        // A large grid loads the same into every map; the other sheets only
        // change the terrain classes, which matter on maps small enough to play.
        const bool large = std::int64_t(map->width) * map->height > kLargestPlayedMap;
        CheckLoaded(*map);
        DrawBothEnds(*map);
        if (large) break;
        if (map != g_maps[1]) Play(*map);
    }
    return 0;
}
