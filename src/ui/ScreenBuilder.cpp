// Builds the game screen at start-up: the window tree from its table, the
// world, the playfield map and the minimap, the font and the input state.
#include "ui/ScreenBuilder.h"

#include <vector>

#include "defs/BoundedText.h"
#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "ui/MissionScreen.h"
#include "ui/MinimapPanel.h"
#include "ui/Playfield.h"
#include "ui/UnitInfoPanel.h"
#include "units/Orders.h"
#include "world/World.h"

namespace {

CWindow* MakeSpawnButton(SDL_Surface* target, const SpawnPoint& spawn)
{
    return new CSpawnButton(target, spawn.typeIndex, spawn.tileX, spawn.tileY);
}

// The order of the rows is the drawing order and the order in which clicks
// are handed down: later windows lie over earlier ones.
const ScreenWindow kScreenWindows[] = {
    {"root", nullptr, [](SDL_Surface* t) -> CWindow* { return new CWindow(t); }},
    {"playfield", "root", [](SDL_Surface* t) -> CWindow* { return new CPlayfield(t); }},
    {"statuspanel", "root", [](SDL_Surface* t) -> CWindow* { return new CWindow(t); }},
    {"minimap", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CMinimapPanel(t); }},
    {"unitinfo", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CUnitInfoPanel(t); }},
    {"btnshowmenu", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CShowMenuButton(t); }},
    {"btnattack", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new COrderButton(t, ORDER_ATTACK); }},
    {"btnmove", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new COrderButton(t, ORDER_MOVE); }},
    {"btnstop", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CCommandButton(t, ORDER_STOP); }},
    {kBoatSpawn.button, "statuspanel", [](SDL_Surface* t) { return MakeSpawnButton(t, kBoatSpawn); }},
    {kTankSpawn.button, "statuspanel", [](SDL_Surface* t) { return MakeSpawnButton(t, kTankSpawn); }},
    {"menu", "root", [](SDL_Surface* t) -> CWindow* { return new CWindow(t); }},
    {"btncancel", "menu", [](SDL_Surface* t) -> CWindow* { return new CCancelButton(t); }},
    {"btnexit", "menu", [](SDL_Surface* t) -> CWindow* { return new CExitButton(t); }},
};

void BuildWindowTree()
{
    for (const ScreenWindow& row : kScreenWindows) {
        CWindow* window = row.create(g_screen);
        if (!row.parent) g_root = window;
        // Named before loading, so that every window can be found by name
        // even when the window file or its section is missing.
        CopyText(window->name, row.name);
        window->Load(kWindowFile, row.name);
        // Loading clears the parent link, so the window is linked afterwards.
        if (row.parent) g_root->FindByName(row.parent)->AddChild(window);
    }
}

void LoadMaps()
{
    CTileMap* map = g_world->tileMap;
    map->Load(kTileSheet, kFirstTile, kLastTile, kTilePixels, kTilePixels, false);
    map->LoadMap(kMapFile);
    map->window = g_root->FindByName("playfield");

    CTileMap* minimap = new CTileMap;
    minimap->Load(kMiniTileSheet, kFirstTile, kLastTile, kMiniTilePixels, kMiniTilePixels, false);
    auto* panel = dynamic_cast<CMinimapPanel*>(g_root->FindByName("minimap"));
    // A whole-map minimap draws the playfield's cells; only the minimap of
    // the top-left cell reads the map file a second time, into cells of its own.
    if (!panel || !panel->wholeMap) minimap->LoadMap(kMapFile);
    minimap->window = panel;
    if (panel) panel->SetMinimap(minimap);
}

}  // namespace

std::span<const ScreenWindow> ScreenWindows()
{
    return kScreenWindows;
}

std::span<const char* const> ScreenWindowNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        for (const ScreenWindow& row : kScreenWindows) list.push_back(row.name);
        return list;
    }();
    return names;
}

void BuildScreen()
{
    BuildWindowTree();

    // Stored before loading: the loaders reach the world through g_world.
    g_world = new CWorld;
    g_world->LoadWorldDefs(kWorldFile);
    LoadMaps();

    g_font = new CFont;
    g_font->Load(kFontFile);

    g_input = new CInputState;
    g_input->groupControl = ReadGroupControl(kWindowFile);
    BuildMissionScreen();
}
