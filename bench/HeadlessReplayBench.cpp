// Replays run headless: a long recording of a few units on the default map
// (two tanks and a boat sent to and fro by clicks, as a player gives the
// orders) played turn by turn with no picture and no waiting. The frame
// pacing runs at most two turns every 20 ms, 100 a second, so turns per
// second / 100 is the factor over real time. Every run must end in the same
// state digest. The same replay with the game's sound listening (the mixer
// on SDL's dummy driver, which mixes as a device would) gives the turn time
// with sound on.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "app/MainLoop.h"
#include "audio/SoundSystem.h"
#include "TimedReplay.h"
#include "replay/ReplayPlayer.h"
#include "replay/StateDigest.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/ScreenBuilder.h"
#include "ui/Window.h"
#include "world/World.h"

namespace {

constexpr int kTile = 32;
constexpr std::uint32_t kFirstCycle = 500;
constexpr std::uint32_t kCycleTurns = 150;  ///< every unit is sent on once per cycle, about when it arrives
/// Two turns a frame slot at best (the pacing's pairs of turns).
constexpr double kTurnsPerSecondOfPlay = 2 * 1000.0 / kFrameMilliseconds;

/// One unit's errand: where it is made and the two tiles it walks between.
struct Errand
{
    const char* spawnButton;
    TileXY spawn;
    TileXY ends[2];
    std::uint32_t spawnTurn;
};

const Errand kErrands[] = {
    {"btnnewtank", {kTankSpawn.tileX, kTankSpawn.tileY}, {{12, 5}, {2, 7}}, 1},
    {"btnnewtank", {kTankSpawn.tileX, kTankSpawn.tileY}, {{3, 9}, {10, 2}}, 100},
    {"btnnewboat", {kBoatSpawn.tileX, kBoatSpawn.tileY}, {{9, 9}, {7, 7}}, 200},
};

class CReplayScript
{
public:
    void Click(std::uint32_t turn, int x, int y, Uint8 button, bool press = false)
    {
        SDL_Event event{};
        event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.type = event.type;
        event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = Uint16(x);
        event.button.y = Uint16(y);
        event.button.button = button;
        replay.events.push_back({turn, event});
    }
    void Key(std::uint32_t turn, SDLKey symbol, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = symbol;
        replay.events.push_back({turn, event});
    }
    void ClickTile(std::uint32_t turn, TileXY tile, Uint8 button = SDL_BUTTON_LEFT)
    {
        const CWindow* field = g_root->FindByName("playfield");
        Click(turn, field->GetAbsX() + tile.x * kTile + kTile / 2, field->GetAbsY() + tile.y * kTile + kTile / 2, button);
    }
    /// Selects the unit on from, gives it a move to to, drops the selection.
    void Send(std::uint32_t turn, TileXY from, TileXY to)
    {
        ClickTile(turn, from);
        Key(turn + 1, SDLK_m, true);
        Key(turn + 2, SDLK_m, false);
        ClickTile(turn + 3, to);
        ClickTile(turn + 4, to, SDL_BUTTON_RIGHT);
    }

    Replay replay;
};

/// Five turns per order, so the errands of one cycle never share a turn.
constexpr std::uint32_t kTurnsPerSend = 5;
constexpr std::uint32_t kTurnsPerSpawn = 2;

Replay LongReplay(std::uint32_t turns)
{
    CReplayScript script;
    for (const Errand& errand : kErrands) {
        const CWindow* button = g_root->FindByName(errand.spawnButton);
        const int x = button->GetAbsX() + button->w / 2;
        const int y = button->GetAbsY() + button->h / 2;
        script.Click(errand.spawnTurn, x, y, SDL_BUTTON_LEFT, true);
        script.Click(errand.spawnTurn + 1, x, y, SDL_BUTTON_LEFT);
        script.Send(errand.spawnTurn + kTurnsPerSpawn, errand.spawn, errand.ends[0]);
    }
    for (std::uint32_t cycle = 0; kFirstCycle + (cycle + 1) * kCycleTurns < turns; ++cycle) {
        std::uint32_t turn = kFirstCycle + cycle * kCycleTurns;
        for (const Errand& errand : kErrands) {
            script.Send(turn, errand.ends[cycle % 2], errand.ends[(cycle + 1) % 2]);
            turn += kTurnsPerSend;
        }
    }
    script.replay.end = ReplayEnd{turns + 1, 0};
    return script.replay;
}

/// The screen from the default data, built once for the process.
bool StartDefaultScreen()
{
    static const bool built = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (chdir(DUNMARCH_RUN_DIR) != 0) return false;
        g_screen = InitVideo();
        BuildScreen();
        return g_root && g_world && g_world->tileMap && g_world->tileMap->cells && g_input;
    }();
    return built;
}

/// Back to the state right after start-up: no units, nothing selected, the
/// view at the corner.
void ResetGame()
{
    for (std::size_t i = 0; i < g_world->units.size(); ++i) g_world->RemoveUnit(int(i));
    g_world->units.clear();
    g_world->freeSlots.clear();
    *g_input = CInputState();
    g_world->tileMap->scrollX = 0;
    g_world->tileMap->scrollY = 0;
}

/// The share of turns in which at least one unit walks a route: a first,
/// untimed run, so that the figure is known to time units on the move.
double ShareOfTurnsUnderWay(const Replay& replay)
{
    ResetGame();
    CReplayEvents events(replay);
    std::uint32_t underWay = 0;
    while (!events.Finished()) {
        RunHeadlessTurn(events);
        for (const CUnit& unit : g_world->units) {
            if (unit.typeIndex >= 0 && unit.pathPos >= 0) {
                ++underWay;
                break;
            }
        }
    }
    return events.Turn() ? double(underWay) / events.Turn() : 0.0;
}

/// The game's sound for the default data, opened once for the process on
/// the dummy driver; null when it could not be opened.
CGameEventSink* DefaultSound()
{
    static CGameEventSink* const sound = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        OpenGameSound(*g_world, kWorldFile, kWindowFile, ScreenWindowNames());
        CGameEventSink* opened = g_world->events;
        g_world->events = nullptr;
        return opened;
    }();
    return sound;
}

void RunReplay(benchmark::State& state, CGameEventSink* listener)
{
    const auto turns = std::uint32_t(state.range(0));
    const Replay replay = LongReplay(turns);
    state.counters["turns_under_way"] = ShareOfTurnsUnderWay(replay);
    std::uint64_t firstDigest = 0;
    bool first = true;
    g_world->events = listener;
    TimeReplay(state, replay, ResetGame, [&] {
        const std::uint64_t digest = StateDigest();
        if (!first && digest != firstDigest) state.SkipWithError("two runs of the replay ended in different states");
        firstDigest = digest;
        first = false;
    });
    g_world->events = nullptr;
    std::size_t live = 0;
    for (const CUnit& unit : g_world->units) live += unit.typeIndex >= 0 ? 1 : 0;
    state.counters["units"] = double(live);
    state.counters["turns_per_second"] = benchmark::Counter(double(turns) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
    state.counters["times_real_time"] = benchmark::Counter(
        double(turns) * double(state.iterations()) / kTurnsPerSecondOfPlay, benchmark::Counter::kIsRate);
}

void BM_ReplayHeadless(benchmark::State& state)
{
    if (!StartDefaultScreen()) {
        state.SkipWithError("the default screen could not be built");
        return;
    }
    RunReplay(state, nullptr);
}
BENCHMARK(BM_ReplayHeadless)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ReplayWithSound(benchmark::State& state)
{
    if (!StartDefaultScreen()) {
        state.SkipWithError("the default screen could not be built");
        return;
    }
    CGameEventSink* sound = DefaultSound();
    if (!sound) {
        state.SkipWithError("the sound could not be opened");
        return;
    }
    RunReplay(state, sound);
}
BENCHMARK(BM_ReplayWithSound)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
