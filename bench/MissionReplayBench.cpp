// A mission's replay run headless: the golden replay of the scripted
// player's victory in the default mission, in a play folder of the mission,
// played turn by turn with no picture and no waiting (the mission's rules
// and the computer player included). Every run starts the mission afresh
// and must end on the recorded digest.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/MainLoop.h"
#include "gfx/TileMap.h"
#include "mission/Mission.h"
#include "TimedReplay.h"
#include "replay/ReplayPlayer.h"
#include "replay/StateDigest.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MissionScreen.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace {

/// The play folder, removed when the program ends.
struct PlayFolder
{
    std::filesystem::path path;
    ~PlayFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

/// The play folder of the default mission, and the screen built in it, once.
bool StartMissionScreen()
{
    static PlayFolder playFolder;
    static const bool built = [] {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / ("dunmarch-mission-bench-" + std::to_string(getpid()));
        playFolder.path = folder;
        const fs::path data = folder / "data";
        fs::create_directories(folder);
        fs::copy(fs::path(DUNMARCH_RUN_DIR) / "data", data, fs::copy_options::recursive);
        fs::copy_file(data / "missions" / "default.gem", data / "map.gem", fs::copy_options::overwrite_existing);
        fs::copy_file(data / "missions" / "default.mission", data / "mission.dat");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (chdir(folder.c_str()) != 0) return false;
        g_screen = InitVideo();
        BuildScreen();
        return PlayedMission() != nullptr;
    }();
    return built;
}

/// Back to the state right after start-up.
void ResetGame()
{
    PlayedMission()->Start();
    // The data's switch of group control stays as the screen read it.
    const bool groupControl = g_input->groupControl;
    *g_input = CInputState();
    g_input->groupControl = groupControl;
    g_world->groupMoves.clear();
    g_world->tileMap->scrollX = 0;
    g_world->tileMap->scrollY = 0;
}

void BM_MissionReplayHeadless(benchmark::State& state)
{
    Replay replay;
    std::ifstream in(DUNMARCH_SOURCE_DIR "/tests/replays/missions/default.replay", std::ios::binary);
    if (!in || ReadReplay(in, replay) || !replay.end) {
        state.SkipWithError("the golden replay of the default mission cannot be read");
        return;
    }
    if (!StartMissionScreen()) {
        state.SkipWithError("the mission's screen could not be built");
        return;
    }
    // The replay stops before the turn of its end line, whose event quit.
    const std::uint32_t turns = replay.end->turn - 1;
    TimeReplay(state, replay, ResetGame, [&] {
        if (StateDigest() != replay.end->digest) state.SkipWithError("the replay did not end on its recorded digest");
    });
    state.counters["turns"] = double(turns);
    state.counters["turns_per_second"] = benchmark::Counter(double(turns) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MissionReplayHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
