// Builds the game screen at start-up: the window tree from its table, the
// world, the playfield map and the minimap, the font and the input state.
#include "ui/ScreenBuilder.h"

#include "defs/BoundedText.h"
#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/Playfield.h"
#include "ui/UnitInfoPanel.h"
#include "units/Orders.h"
#include "world/World.h"

namespace {

constexpr const char* kWindowFile = "data/windows.dat";
constexpr const char* kWorldFile = "data/world.dat";
constexpr const char* kMapFile = "data/map.gem";
constexpr const char* kTileSheet = "data/palette.bmp";
constexpr const char* kMiniTileSheet = "data/minipalette.bmp";
constexpr const char* kFontFile = "data/font.bmp";

// Both tile sheets hold the same 182 tiles, frames 0 to 181.
constexpr int kFirstTile = 0;
constexpr int kLastTile = 181;
constexpr int kTilePixels = 32;
constexpr int kMiniTilePixels = 4;

// The two creation buttons: which unit type each makes, and where.
constexpr int kTankType = 0;
constexpr int kTankTile = 5;
constexpr int kBoatType = 1;
constexpr int kBoatTile = 7;

/// One window of the game screen: its name (also its section in the window
/// file), its parent's name (null for the root) and how it is made.
struct WindowRow
{
    const char* name;
    const char* parent;
    CWindow* (*create)(SDL_Surface* target);
};

// The order of the rows is the drawing order and the order in which clicks
// are handed down: later windows lie over earlier ones.
const WindowRow kScreenWindows[] = {
    {"root", nullptr, [](SDL_Surface* t) -> CWindow* { return new CWindow(t); }},
    {"playfield", "root", [](SDL_Surface* t) -> CWindow* { return new CPlayfield(t); }},
    {"statuspanel", "root", [](SDL_Surface* t) -> CWindow* { return new CWindow(t); }},
    {"minimap", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CMinimapPanel(t); }},
    {"unitinfo", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CUnitInfoPanel(t); }},
    {"btnshowmenu", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CShowMenuButton(t); }},
    {"btnattack", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new COrderButton(t, ORDER_ATTACK); }},
    {"btnmove", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new COrderButton(t, ORDER_MOVE); }},
    {"btnstop", "statuspanel", [](SDL_Surface* t) -> CWindow* { return new CCommandButton(t, ORDER_STOP); }},
    {"btnnewboat", "statuspanel",
     [](SDL_Surface* t) -> CWindow* { return new CSpawnButton(t, kBoatType, kBoatTile, kBoatTile); }},
    {"btnnewtank", "statuspanel",
     [](SDL_Surface* t) -> CWindow* { return new CSpawnButton(t, kTankType, kTankTile, kTankTile); }},
    {"menu", "root", [](SDL_Surface* t) -> CWindow* { return new CWindow(t); }},
    {"btncancel", "menu", [](SDL_Surface* t) -> CWindow* { return new CCancelButton(t); }},
    {"btnexit", "menu", [](SDL_Surface* t) -> CWindow* { return new CExitButton(t); }},
};

void BuildWindowTree()
{
    for (const WindowRow& row : kScreenWindows) {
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
    minimap->LoadMap(kMapFile);
    auto* panel = dynamic_cast<CMinimapPanel*>(g_root->FindByName("minimap"));
    minimap->window = panel;
    if (panel) panel->minimap = minimap;
}

}  // namespace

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
}
