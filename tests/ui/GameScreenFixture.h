// A small game screen built in code for the user-interface tests: a window
// tree shaped like the game's, a world with a 20 x 20 map of 32-pixel tiles,
// one unit type, an 8 x 8 font and the input state, all reached through the
// globals as the game reaches them. Events are made by hand and handed to the
// handlers directly.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "defs/BoundedText.h"
#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "support/TestScreen.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/Playfield.h"
#include "ui/UnitInfoPanel.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

// Colours that the 16-bit screen holds exactly.
constexpr Uint32 kRed = 0xFF0000;
constexpr Uint32 kGreen = 0x00FF00;
constexpr Uint32 kBlue = 0x0000FF;
constexpr Uint32 kWhite = 0xFFFFFF;
constexpr Uint32 kBlack = 0x000000;

constexpr int kMapSize = 20;      // the test map is kMapSize x kMapSize cells
constexpr int kTankMaxHealth = 10;

class GameScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure()) return;
        g_screen = screen;

        root = Add<CWindow>(nullptr, "root", 0, 0, 640, 480, true);
        playfield = Add<CPlayfield>(root, "playfield", 0, 0, 480, 480, true);
        status = Add<CWindow>(root, "statuspanel", 480, 0, 160, 480, true);
        info = Add<CUnitInfoPanel>(status, "unitinfo", 16, 8, 128, 128, true);
        showMenu = Add<CShowMenuButton>(status, "btnshowmenu", 16, 150, 40, 20, true);
        attack = Add<COrderButton>(status, "btnattack", 16, 180, 40, 20, false, int(ORDER_ATTACK));
        move = Add<COrderButton>(status, "btnmove", 64, 180, 40, 20, false, int(ORDER_MOVE));
        stop = Add<CCommandButton>(status, "btnstop", 112, 180, 40, 20, false, int(ORDER_STOP));
        newTank = Add<CSpawnButton>(status, "btnnewtank", 16, 210, 40, 20, true, 0, 5, 5);
        menu = Add<CWindow>(root, "menu", 200, 200, 200, 100, false);
        cancel = Add<CCancelButton>(menu, "btncancel", 10, 10, 40, 20, true);
        g_root = root;

        world = std::make_unique<CWorld>();
        CTileMap& map = *world->tileMap;
        map.frameWidth = map.frameHeight = 32;
        map.width = map.height = kMapSize;
        map.cells = std::make_unique<MapCell[]>(kMapSize * kMapSize);
        for (int i = 0; i < kMapSize * kMapSize; ++i) map.cells[i].occupant = -1;
        map.window = playfield;

        // The tank lists move, hold (a window this screen lacks) and stop,
        // but not attack.
        tank = new CUnitType;
        CopyText(tank->name, "Tank");
        tank->typeId = 0;
        tank->maxhealth = kTankMaxHealth;
        tank->attackrange = 1.5f;
        tank->terraincost[0] = 1.0f;
        tank->actionbuttons[0] = 1;  // btnmove
        tank->actionbuttons[1] = 1;  // btnhold
        tank->actionbuttons[7] = 1;  // btnstop
        world->unitTypes.push_back(tank);
        g_world = world.get();

        input = std::make_unique<CInputState>();
        g_input = input.get();
    }

    void TearDown() override
    {
        g_root = nullptr;
        g_world = nullptr;
        g_font = nullptr;
        g_input = nullptr;
    }

    /// Creates a window with its place, size and visibility, under parent.
    template <class Window, class... Args>
    Window* Add(CWindow* parent, const char* name, int x, int y, int w, int h, bool visible, Args... args)
    {
        auto made = std::make_unique<Window>(screen, args...);
        Window* window = made.get();
        CopyText(window->name, name);
        window->x = Sint16(x);
        window->y = Sint16(y);
        window->w = Uint16(w);
        window->h = Uint16(h);
        window->visible = visible;
        if (parent) parent->AddChild(window);
        windows.push_back(std::move(made));
        return window;
    }

    /// Loads sheet from a bitmap of frames of w x h side by side, one colour each.
    void LoadSheet(CImagePalette& sheet, const std::string& file, int w, int h,
                   std::initializer_list<Uint32> colours)
    {
        SDL_Surface* bitmap = MakeSurface(w * int(colours.size()), h, kBlack);
        int left = 0;
        for (Uint32 colour : colours) {
            Fill(bitmap, left, 0, w, h, colour);
            left += w;
        }
        const std::string path = files.File(file);
        SaveBmp(bitmap, path);
        SDL_FreeSurface(bitmap);
        ASSERT_TRUE(sheet.Load(path.c_str(), 0, int(colours.size()) - 1, w, h, false));
    }

    /// Gives a window two frames of its own size: released and pressed.
    void GiveFrames(CWindow* window, Uint32 released, Uint32 pressed)
    {
        LoadSheet(window->appearance, std::string(window->name) + ".bmp", window->w, window->h,
                  {released, pressed});
    }

    /// A font of solid white 8 x 8 glyphs, stored in g_font.
    void LoadFont()
    {
        SDL_Surface* sheet = MakeSurface(128, 128, kWhite);
        const std::string path = files.File("font.bmp");
        SaveBmp(sheet, path);
        SDL_FreeSurface(sheet);
        font = std::make_unique<CFont>();
        ASSERT_TRUE(font->Load(path.c_str()));
        g_font = font.get();
    }

    /// A tank on tile (x, y); its unit index.
    int SpawnTank(int x, int y)
    {
        const int index = world->SpawnUnit(0, x, y);
        EXPECT_GE(index, 0) << "tile (" << x << ", " << y << ")";
        return index;
    }

    /// A tank on tile (x, y), selected as the playfield selects one.
    int SelectTank(int x, int y)
    {
        const int index = SpawnTank(x, y);
        input->selectedUnit = index;
        world->SelectUnit(index);
        return index;
    }

    /// The unit is no longer shown as selected: its flag, the info panel and
    /// the tank's buttons are all cleared.
    void ExpectSelectionCleared(int index)
    {
        EXPECT_FALSE(Unit(index).selected);
        EXPECT_EQ(info->shownUnit, -1);
        EXPECT_STREQ(info->unitName, "");
        EXPECT_STREQ(info->healthText, "");
        EXPECT_FALSE(move->visible);
        EXPECT_FALSE(stop->visible);
    }

    CUnit& Unit(int index) { return world->units.at(std::size_t(index)); }

    /// A mouse button event at screen or window pixel (x, y).
    static SDL_Event MouseEvent(Uint8 type, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.which = 0;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = Uint16(x);
        event.button.y = Uint16(y);
        return event;
    }

    /// Press and release of one button at (x, y) handed to window.
    static void ClickOn(CWindow* window, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, button, x, y);
        SDL_Event up = MouseEvent(SDL_MOUSEBUTTONUP, button, x, y);
        window->OnMouse(x, y, &down.button);
        window->OnMouse(x, y, &up.button);
    }

    /// A whole-map minimap of 80 x 80 pixels at (0, 300) of the status
    /// panel: the world's 20 x 20 cells in its green 4 x 4 tiles, 4 pixels
    /// a cell, its own map holding no cells.
    CMinimapPanel* AddWholeMinimap()
    {
        auto* panel = Add<CMinimapPanel>(status, "minimap", 0, 300, 80, 80, true);
        panel->wholeMap = true;
        LoadSheet(wholeMinimap, "wholetiles.bmp", 4, 4, {kGreen});
        wholeMinimap.window = panel;
        panel->SetMinimap(&wholeMinimap);
        return panel;
    }

    /// The screen pixel (x, y) of the window's top-left corner plus (dx, dy).
    Uint32 PixelIn(const CWindow* window, int dx, int dy) const
    {
        return PixelRgb(screen, window->GetAbsX() + dx, window->GetAbsY() + dy);
    }

    TempDir files;
    CTileMap wholeMinimap;  // declared before the windows, which draw from it
    std::vector<std::unique_ptr<CWindow>> windows;
    std::unique_ptr<CWorld> world;
    std::unique_ptr<CInputState> input;
    std::unique_ptr<CFont> font;
    CUnitType* tank = nullptr;  // owned by the world

    CWindow* root = nullptr;
    CPlayfield* playfield = nullptr;
    CWindow* status = nullptr;
    CUnitInfoPanel* info = nullptr;
    CShowMenuButton* showMenu = nullptr;
    COrderButton* attack = nullptr;
    COrderButton* move = nullptr;
    CCommandButton* stop = nullptr;
    CSpawnButton* newTank = nullptr;
    CWindow* menu = nullptr;
    CCancelButton* cancel = nullptr;
};
