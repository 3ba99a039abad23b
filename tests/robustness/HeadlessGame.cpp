// A game driven in-process: start-up on the dummy driver, a virtual clock
// for the frame pacing, events and the guard against quitting.
#include "robustness/HeadlessGame.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/MainLoop.h"
#include "mission/Mission.h"
#include "ui/GameGlobals.h"
#include "ui/MissionScreen.h"
#include "ui/ScreenBuilder.h"
#include "ui/Window.h"

namespace {

// Time for the game loop, moved only by VirtualDelay. It carries on from turn to turn and does not
// start again with a new game.
Uint32 g_virtualTicks = 0;

Uint32 VirtualTicks()
{
    return g_virtualTicks;
}

// Returns at once: a wait of 40 ms just puts the clock 40 ahead, so turns run as fast as the
// machine allows while the pacing still sees time pass.
void VirtualDelay(Uint32 milliseconds)
{
    g_virtualTicks += milliseconds;
}

const FrameClock kVirtualClock{VirtualTicks, VirtualDelay};

/// True when window and every window above it, the root aside, are visible:
/// the root hands clicks down whatever its own flag says.
bool Reachable(const CWindow* window)
{
    // The loop ends at the window without a parent, so the root's own flag is never read. A null
    // window skips the loop and gives false.
    for (; window && window->parent; window = window->parent) {
        if (!window->visible) return false;
    }
    return window != nullptr;
}

}  // namespace

// The order matters: the driver must be chosen before video starts, the folder entered before
// anything is loaded by relative path, and g_screen set before the screen is built.
void StartHeadlessGame(const std::string& folder)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
    g_screen = InitVideo();
    BuildScreen();
}

void PlayTurn()
{
    RunTurn(kVirtualClock);
}

void PlayTurn(CEventSource& events)
{
    RunTurn(kVirtualClock, events);
}

// The event starts zeroed, so fields not set here are 0. Coordinates are stored unsigned: an x of
// -1 becomes 65535.
SDL_Event MouseButtonEvent(bool press, int x, int y, int button)
{
    SDL_Event event{};
    event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = Uint8(button);
    event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = Uint16(x);
    event.button.y = Uint16(y);
    return event;
}

SDL_Event KeyEvent(bool down, int symbol)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLKey(symbol);
    return event;
}

// Predicts from the present state whether the event would end the game, so ask just before the
// event is handed over: the mission phase or the visible windows may change in between.
bool WouldQuit(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) return true;
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) return event.key.keysym.sym == SDLK_q;
    if (event.type != SDL_MOUSEBUTTONUP || !g_root) return false;
    const CMission* mission = PlayedMission();
    if (mission && (mission->Phase() == MissionPhase::victory || mission->Phase() == MissionPhase::defeat)) {
        const SDL_Rect quit = CMissionPanel::QuitButton();
        const int x = event.button.x;
        const int y = event.button.y;
        // The right and bottom edges are outside here but inside in the exit button test below:
        // for a button at x 100 and 50 wide, 150 misses this one and hits the other.
        if (x >= quit.x && y >= quit.y && x < quit.x + quit.w && y < quit.y + quit.h) return true;
    }
    const CWindow* exitButton = g_root->FindByName("btnexit");
    // A button inside a closed menu cannot be clicked, even if its own flag says visible.
    if (!Reachable(exitButton)) return false;
    const SDL_Rect rect = WindowRect("btnexit");
    const int x = event.button.x;
    const int y = event.button.y;
    return x >= rect.x && x <= rect.x + rect.w && y >= rect.y && y <= rect.y + rect.h;
}

// SDL copies the event into its queue, so passing the local parameter is fine. The result is false
// when the queue takes no more.
bool QueueEvent(SDL_Event event)
{
    return SDL_PushEvent(&event) == 0;
}

SDL_Rect WindowRect(const char* name)
{
    const CWindow* window = g_root ? g_root->FindByName(name) : nullptr;
    if (!window) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{Sint16(window->GetAbsX()), Sint16(window->GetAbsY()), window->w, window->h};
}

// Replaces files that already exist in the target but removes none, so extra files there stay.
void CopyDataFolder(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(to) / "data");
    fs::copy(fs::path(from) / "data", fs::path(to) / "data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // This also catches a failed open, since writing to an unopened stream leaves it in a failed
    // state.
    if (!file) throw std::runtime_error("cannot write " + path);
}
