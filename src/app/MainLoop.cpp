// Start-up of SDL, the main loop's turn with its frame pacing, the scroll
// and unit steps, the full redraw and the exit handler.
#include "app/MainLoop.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "app/EventHandlers.h"
#include "app/StopSignals.h"
#include "audio/SoundSystem.h"
#include "defs/Log.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/Window.h"
#include "units/GroupMoves.h"
#include "units/Unit.h"
#include "world/Rules.h"
#include "world/World.h"

namespace {
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenDepth = 16;

/// Routes one event taken from SDL's queue by its type.
void Dispatch(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_ACTIVEEVENT: OnActiveEvent(&event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: OnKeyEvent(&event); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnMouseButtonEvent(&event); break;
    case SDL_MOUSEMOTION: OnMouseMotionEvent(&event); break;
    case SDL_QUIT: std::exit(0);
    default: break;  // everything else: nothing
    }
}

class CSdlEvents final : public CEventSource
{
public:
    bool Poll(SDL_Event& event) override
    {
        if (held) {
            event = *held;
            held.reset();
        } else if (!SDL_PollEvent(&event)) {
            return false;
        }
        // A moving mouse queues motion far faster than the turns take one
        // event each, so a run of motion events is taken as its last one.
        // The event that ends the run waits for the next turn, as it would
        // have in the queue. Motion is only switched on during a drag.
        SDL_Event next;
        while (event.type == SDL_MOUSEMOTION && SDL_PollEvent(&next)) {
            if (next.type != SDL_MOUSEMOTION) {
                held = next;
                break;
            }
            event = next;
        }
        return true;
    }

private:
    std::optional<SDL_Event> held;  ///< taken from the queue after a motion run
};

#ifdef DUNMARCH_INSTRUMENT
/// Measurement builds only: the loop's turn rate, once a second, on stderr.
void CountTurn()
{
    constexpr Uint32 kReportMilliseconds = 1000;
    static Uint32 periodStart = SDL_GetTicks();
    static unsigned turns = 0;
    ++turns;
    const Uint32 elapsed = SDL_GetTicks() - periodStart;
    if (elapsed < kReportMilliseconds) return;
    std::fprintf(stderr, "turns per second: %.1f\n", turns * 1000.0 / elapsed);
    periodStart += elapsed;
    turns = 0;
}

/// Measurement builds only: when the first full redraw has reached the
/// screen, on the monotonic clock, so that a launcher can time start-up.
void ReportFirstRedraw()
{
    static bool reported = false;
    if (reported) return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first redraw at %lld ns\n", now.tv_sec * 1000000000LL + now.tv_nsec);
}
#endif
}  // namespace

bool g_firstQuit = true;
Uint32 g_nextFrameTime = 0;
const FrameClock kSdlClock{SDL_GetTicks, SDL_Delay};

CEventSource& SdlEvents()
{
    static CSdlEvents queue;
    return queue;
}

SDL_Surface* InitVideo()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0) {
        ErrorReport("SDL: Init error - ", SDL_GetError());
        std::exit(1);
    }
    // Only now is there an SDL to quit at exit.
    std::atexit(ShutdownAtExit);
    SDL_Surface* screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenDepth, 0);
    if (!screen) {
        ErrorReport("SDL: Couldn't set 640x480x16 video mode: ", SDL_GetError());
        std::exit(1);
    }
    SDL_EventState(SDL_KEYDOWN, SDL_ENABLE);
    SDL_EventState(SDL_KEYUP, SDL_ENABLE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_SetEventFilter(QuitFilter);
    CatchStopSignals();
    return screen;
}

int QuitFilter(const SDL_Event* event)
{
    if (event->type != SDL_QUIT || !g_firstQuit) return 1;
    std::printf("Quit event filtered out -- try again.\n");
    g_firstQuit = false;
    return 0;
}

void WaitFrame(const FrameClock& clock)
{
    const Uint32 now = clock.getTicks();
    if (now < g_nextFrameTime) clock.delay(g_nextFrameTime - now);
    // The next deadline counts from the time read before the wait, not from
    // the deadline just met nor from the end of the wait. With w ms of work
    // per turn this makes turns come in pairs (one waits 20 - w, the next
    // not at all); the game's pace is tuned to that, so keep it.
    g_nextFrameTime = now + kFrameMilliseconds;
}

void RedrawScreen()
{
    if (!g_root || !g_screen) return;
    g_root->DrawTree();
    g_root->updateRect = SDL_Rect{0, 0, Uint16(g_screen->w), Uint16(g_screen->h)};
    SDL_UpdateRects(g_screen, 1, &g_root->updateRect);
#ifdef DUNMARCH_INSTRUMENT
    ReportFirstRedraw();
#endif
}

void ScrollStep()
{
    if (!g_input || (g_input->scrollDx == 0 && g_input->scrollDy == 0)) return;
    if (!g_world || !g_world->tileMap) return;
    CTileMap& map = *g_world->tileMap;
    if (!map.MeasureView()) return;
    const int nx = map.scrollX + g_input->scrollDx;
    const int ny = map.scrollY + g_input->scrollDy;
    // Both axes move or neither: a diagonal at an edge does not slide along it.
    if (nx >= 0 && nx + map.viewColumns <= map.width && ny >= 0 && ny + map.viewRows <= map.height) {
        map.scrollX = nx;
        map.scrollY = ny;
    }
}

void UnitStep()
{
    UnitStep([](CUnit& unit) { return unit.Update(); });
}

void UnitStep(bool (*update)(CUnit& unit))
{
    if (!g_world) return;
    // The table's size and each slot's state are read afresh at every index:
    // an update may remove a later unit, which must then be skipped.
    for (std::size_t i = 0; i < g_world->units.size(); ++i) {
        CUnit& unit = g_world->units[i];
        if (unit.typeIndex >= 0) update(unit);
    }
}

void RunTurn(const FrameClock& clock, CEventSource& events, void (*redraw)())
{
    WaitFrame(clock);
    // Checked after the wait, where a signal that came during it is seen at
    // once, and before the event: the turn it ends in takes none.
    EndOnStopSignal();
    SDL_Event event;
    // A turn that handled an event does not redraw: a burst of events is
    // worked off before the screen is drawn again.
    if (events.Poll(event)) {
        Dispatch(event);
    } else {
        redraw();
    }
    ScrollStep();
    // The rules say whether the units move (a mission's briefing and result
    // hold them) and take their own turn after them.
    if (!g_world || g_world->rules->UnitsRun()) {
        UnitStep();
        if (g_world) GroupMoveStep(*g_world);
    }
    if (g_world) g_world->rules->EndTurn();
    GameSoundTurn();
#ifdef DUNMARCH_INSTRUMENT
    CountTurn();
#endif
}

void ShutdownAtExit()
{
    g_logFile.close();
    SDL_Quit();
}
