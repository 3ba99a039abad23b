// The game played by an arbitrary stream of input: a small world and the
// game screen are built once, then each input is a sequence of five-byte
// records, one event (or a few idle turns) each, and every event is
// followed by one turn of the main loop and a check of the game's
// invariants. Record: a kind byte, then x and y as little-endian 16-bit.
//   kind % 8: 0 press, 1 release (button = kind / 8 % 8), 2 key down,
//   3 key up (symbol = x), 4 idle turns (1 + x % 16), 5 one of the game's
//   keys (the number keys and the modifiers of group control among them),
//   6 press and release, 7 press on playfield tile (x0 % 17, y0 % 17) and
//   release on the tile (x1 % 17, y1 % 17) further on, where x0 and y0 are
//   the low bytes of x and y and x1 and y1 their high bytes: a click when
//   those are 0, a dragged box otherwise.
// Events that would end the process (q, the menu's exit button, a
// mission's quit button) are left out. Between inputs the world and the
// screen are put back as they started. Built with DUNMARCH_FUZZ_MISSION,
// the data holds a small mission too, which every input plays from its start.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gfx/TileMap.h"
#include "mission/Mission.h"
#include "robustness/GameInvariants.h"
#include "robustness/HeadlessGame.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/MissionScreen.h"
#include "ui/UnitInfoPanel.h"
#include "ui/Window.h"
#include "world/World.h"

namespace {

constexpr int kMapColumns = 20;
constexpr int kMapRows = 16;
constexpr int kTilePixels = 32;
constexpr std::size_t kRecordBytes = 5;
constexpr std::size_t kLargestRecords = 400;
constexpr int kTileRange = 17;

CFreeSlotGuard g_guard;
std::vector<std::pair<CWindow*, bool>> g_startVisibility;

/// A 20 x 16 map of grass and meadow with a road, a forest, a rock and a
/// lake around the boat's spawn tile (7, 7).
std::string SmallMap(int tilesPerRow)
{
    enum Terrain { kGrass = 0, kRoad = 1, kForest = 3, kShallow = 5, kDeep = 6, kMeadow = 7, kRock = 9 };
    std::string text = "small fuzz map\n" + std::to_string(kMapColumns) + " " + std::to_string(kMapRows) + "\n";
    for (int y = 0; y < kMapRows; ++y) {
        for (int x = 0; x < kMapColumns; ++x) {
            int terrain = (x + y) % 5 == 0 ? kMeadow : kGrass;
            if (y == 3) terrain = kRoad;
            if (x >= 14 && y >= 10) terrain = kForest;
            if (x == 2 && y == 12) terrain = kRock;
            if (x >= 6 && x <= 12 && y >= 6 && y <= 10) terrain = (x == 6 || x == 12 || y == 6 || y == 10) ? kShallow : kDeep;
            text += "0 " + std::to_string(terrain * tilesPerRow) + " 0 0\n";
        }
    }
    return text;
}

#ifdef DUNMARCH_FUZZ_MISSION
/// Two sides on the small map: the player's tank to keep and a boat, the
/// enemy's two tanks and a boat and a production of tanks; no briefing.
const char kSmallMission[] = R"(small fuzz mission
[mission]
title = "Fuzz"
seed = 1
sidecount = 2
unitcount = 5
objectivecount = 2
[side0]
name = "Blue"
colour = [ 0 0 255 ]
reinforcements = [ 2 1 ]
[side1]
name = "Red"
colour = [ 255 0 0 ]
productioncount = 1
production = [ 17 1 0 50 2 ]
wave = [ 1 2 2 ]
pace = [ 60 40 20 ]
[unit0]
type = 0
tile = [ 1 1 ]
side = 0
name = "Chief"
[unit1]
type = 1
tile = [ 8 8 ]
side = 0
[unit2]
type = 0
tile = [ 17 2 ]
side = 1
[unit3]
type = 0
tile = [ 18 4 ]
side = 1
[unit4]
type = 1
tile = [ 10 8 ]
side = 1
[objective0]
kind = "destroy"
[objective1]
kind = "keep"
unit = "Chief"
)";
#endif

void RememberVisibility(CWindow* window)
{
    g_startVisibility.emplace_back(window, window->visible);
    for (CWindow* child : window->children) RememberVisibility(child);
}

/// Puts the world and the screen back as they were after start-up.
void Reset()
{
    SDL_Event stale;
    while (SDL_PollEvent(&stale)) {
    }
    CTileMap& map = *g_world->tileMap;
    g_world->units.clear();
    g_world->freeSlots.clear();
    g_guard.Forget();
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) map.CellAt(x, y)->occupant = -1;
    }
    map.scrollX = map.scrollY = 0;
    // The data's switch of group control is kept; everything else starts anew.
    const bool groupControl = g_input->groupControl;
    *g_input = CInputState();
    g_input->groupControl = groupControl;
    for (auto& [window, visible] : g_startVisibility) {
        window->visible = visible;
        if (auto* button = dynamic_cast<CButton*>(window)) button->pressed = false;
        // A drag on the minimap that the last input left held is let go.
        if (auto* minimap = dynamic_cast<CMinimapPanel*>(window)) minimap->dragging = false;
        if (auto* panel = dynamic_cast<CUnitInfoPanel*>(window)) {
            panel->shownUnit = -1;
            panel->unitName[0] = panel->healthText[0] = panel->countText[0] = '\0';
        }
    }
    // A mission plays from its start again, its units placed anew.
    if (CMission* mission = PlayedMission()) mission->Start();
}

void CheckTurn()
{
    for (const std::string& fault : g_guard.Check(*g_world)) Require(false, fault);
    for (const std::string& fault : CheckGameInvariants(*g_world, g_input, g_root)) Require(false, fault);
    g_guard.Poison(*g_world);
}

void PlayEvent(const SDL_Event& event)
{
    if (WouldQuit(event)) return;
    QueueEvent(event);
    PlayTurn();
    CheckTurn();
}

void PlayRecord(const std::uint8_t* record)
{
    static const int kGameKeys[] = {SDLK_a,  SDLK_m,      SDLK_s,     SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
                                    SDLK_F5, SDLK_F6,     SDLK_1,     SDLK_2,  SDLK_3,    SDLK_9,    SDLK_LSHIFT,
                                    SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL};
    const int kind = record[0] % 8;
    const int button = record[0] / 8 % 8;
    const int x = record[1] | record[2] << 8;
    const int y = record[3] | record[4] << 8;
    switch (kind) {
    case 0:
    case 1: PlayEvent(MouseButtonEvent(kind == 0, x, y, button)); break;
    case 2:
    case 3: PlayEvent(KeyEvent(kind == 2, x % SDLK_LAST)); break;
    case 4:
        for (int turn = 0; turn <= x % 16; ++turn) {
            PlayTurn();
            CheckTurn();
        }
        break;
    case 5: PlayEvent(KeyEvent(record[3] % 2 == 0, kGameKeys[record[1] % (sizeof kGameKeys / sizeof kGameKeys[0])])); break;
    case 6:
        PlayEvent(MouseButtonEvent(true, x, y, button));
        PlayEvent(MouseButtonEvent(false, x, y, button));
        break;
    default: {
        const SDL_Rect field = WindowRect("playfield");
        const int column = record[1] % kTileRange;
        const int row = record[3] % kTileRange;
        auto centre = [](int origin, int tile) { return origin + tile * kTilePixels + kTilePixels / 2; };
        PlayEvent(MouseButtonEvent(true, centre(field.x, column), centre(field.y, row), button));
        PlayEvent(MouseButtonEvent(false, centre(field.x, column + record[2] % kTileRange),
                                   centre(field.y, row + record[4] % kTileRange), button));
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    SDL_Surface* sheet = SDL_LoadBMP("data/palette.bmp");
    const int tilesPerRow = sheet && sheet->w >= kTilePixels ? sheet->w / kTilePixels : 1;
    if (sheet) SDL_FreeSurface(sheet);
    WriteFile("data/map.gem", SmallMap(tilesPerRow));
#ifdef DUNMARCH_FUZZ_MISSION
    WriteFile("data/mission.dat", kSmallMission);
#endif
    StartHeadlessGame(".");
    RememberVisibility(g_root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reset();
    const std::size_t records = std::min(size / kRecordBytes, kLargestRecords);
    for (std::size_t i = 0; i < records; ++i) PlayRecord(data + i * kRecordBytes);
    return 0;
}
