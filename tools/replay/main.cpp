// dunmarch-replay: plays a recorded game again with the game's own core,
// in its window at the game's pace, or headless as fast as it goes and
// checked against the state digest the recording ended with.
#include <SDL.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fstream>
#include <optional>
#include <string>

#include "app/EventHandlers.h"
#include "app/MainLoop.h"
#include "app/StopSignals.h"
#include "audio/SoundSystem.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/StateDigest.h"
#include "defs/DataFiles.h"
#include "defs/Digest.h"
#include "defs/Log.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

namespace {

constexpr int kStatusSame = 0;
constexpr int kStatusDiverged = 1;
constexpr int kStatusUnplayable = 2;

constexpr SDLKey kPauseKey = SDLK_SPACE;
constexpr SDLKey kStepKey = SDLK_PERIOD;
constexpr SDLKey kQuitKey = SDLK_q;

constexpr const char* kUsage =
    "usage: dunmarch-replay [--headless] [--digest-every N] [--ignore-data] FILE\n"
    "Plays the replay FILE with the data below the working directory.\n"
    "  --headless        no window and no waiting; check the end against the recording\n"
    "  --digest-every N  headless: print the state digest after every N-th turn\n"
    "  --ignore-data     play even when the replay was made with other data\n"
    "In the window: space pauses, . steps one turn while paused, F7 mutes or unmutes\n"
    "the sound, q or closing quits; headless it plays no sound.\n"
    "Exit status: 0 when the game ends as recorded, 1 when it diverges, 2 when the\n"
    "replay cannot be played (a usage error, a broken file, other data).\n";

struct Options
{
    const char* file = nullptr;
    bool headless = false;
    bool ignoreData = false;
    std::uint64_t digestEvery = 0;  ///< 0: only at the end
};

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "dunmarch-replay: %s\n%s", problem.c_str(), kUsage);
    return kStatusUnplayable;
}

/// The options, or the exit status of a command line that gives none.
std::optional<int> ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return kStatusSame;
        }
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--ignore-data") {
            options.ignoreData = true;
        } else if (argument == "--digest-every") {
            if (++i >= argc) return Usage("--digest-every needs a number");
            const std::string count = argv[i];
            const auto every = ReadReplayNumber(count, 1, std::numeric_limits<long long>::max());
            if (!every) return Usage("--digest-every needs a whole number above 0, not " + count);
            options.digestEvery = std::uint64_t(*every);
        } else if (argument.starts_with("-") && argument != "-") {
            return Usage("unknown option " + argument);
        } else if (options.file) {
            return Usage("more than one replay given");
        } else {
            options.file = argv[i];
        }
    }
    if (!options.file) return Usage("no replay given");
    // The window shows no digests: the count would be dropped unseen.
    if (options.digestEvery && !options.headless) return Usage("--digest-every goes with --headless");
    return std::nullopt;
}

/// The replay in the file, or the exit status of one that cannot be read.
std::optional<int> LoadReplay(const char* path, Replay& replay)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dunmarch-replay: cannot open %s\n", path);
        return kStatusUnplayable;
    }
    if (const auto error = ReadReplay(in, replay)) {
        std::fprintf(stderr, "%s:%d: error: %s\n", path, error->line, error->message.c_str());
        return kStatusUnplayable;
    }
    if (replay.cutShortLine) {
        std::fprintf(stderr, "%s:%d: note: the last line is cut short and is left out\n", path, replay.cutShortLine);
    }
    return std::nullopt;
}

/// Starts SDL and builds the screen as the game does; headless on the
/// dummy driver, with standard output kept for the digests.
void StartGame(bool headless)
{
    if (headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
    g_echoToStdout = !headless;
    g_screen = InitVideo();
    // The viewer closes at the first request: it has nothing to lose.
    SDL_SetEventFilter(nullptr);
    BuildScreen();
}

/// The exit status of a replay made with other data, unless told to play it.
std::optional<int> CheckData(const Replay& replay, bool ignoreData)
{
    const auto differing = DataDifference(replay, DigestDataFiles());
    if (differing && !ignoreData) {
        if (differing->unreadable) {
            std::error_code error;
            const std::filesystem::path where = std::filesystem::absolute(differing->name, error);
            std::fprintf(stderr,
                         "dunmarch-replay: %s cannot be read (looked for it at %s); the replay player reads the "
                         "game's data/ below its working directory\n",
                         differing->name.c_str(), where.c_str());
        } else {
            std::fprintf(stderr, "replay was made with other data: %s differs\n", differing->name.c_str());
        }
        return kStatusUnplayable;
    }
    const CTileMap* map = g_world ? g_world->tileMap : nullptr;
    if (map && (map->width != replay.mapWidth || map->height != replay.mapHeight)) {
        std::fprintf(stderr, "note: the replay's map is %d x %d, this one %d x %d; clicks may land elsewhere\n",
                     replay.mapWidth, replay.mapHeight, map->width, map->height);
    }
    return std::nullopt;
}

// --- headless -------------------------------------------------------------

/// The replay being played headless, for the exit handler; events is null
/// once the play is over.
struct HeadlessPlay
{
    const CReplayEvents* events = nullptr;
    const Replay* replay = nullptr;
};

HeadlessPlay& CurrentPlay()
{
    static HeadlessPlay play;
    return play;
}

/// A replayed event ended the game (exit() inside its handler) before the
/// turn the recording ended in: that is a divergence, not a success.
void ReportEarlyEnd()
{
    const HeadlessPlay& play = CurrentPlay();
    // A stop signal ends the player, not the game: its own status stands.
    if (!play.events || EndingSignal() != 0) return;
    const std::uint32_t turn = play.events->Turn();
    std::fflush(stdout);
    if (!play.replay->end) {
        std::fprintf(stderr, "the replay has no end line; the game ended at turn %u\n", turn);
        std::_Exit(kStatusSame);
    }
    std::fprintf(stderr, "replay diverged: turn %u, the game ended before the recorded end at turn %u\n", turn,
                 play.replay->end->turn);
    std::_Exit(kStatusDiverged);
}

void PrintDigest(const char* what, std::uint32_t turn)
{
    std::printf("%s %u: %s\n", what, turn, DigestText(StateDigest()).c_str());
}

int PlayHeadless(const Replay& replay, std::uint64_t digestEvery)
{
    CReplayEvents events(replay);
    CurrentPlay() = HeadlessPlay{&events, &replay};
    std::atexit(ReportEarlyEnd);
    while (!events.Finished()) {
        RunHeadlessTurn(events);
        if (digestEvery && events.Turn() % digestEvery == 0) PrintDigest("turn", events.Turn());
    }
    CurrentPlay().events = nullptr;
    const std::uint64_t digest = StateDigest();
    if (!replay.end) {
        if (!digestEvery || events.Turn() % digestEvery != 0) PrintDigest("turn", events.Turn());
        std::fprintf(stderr, "the replay has no end line (the game was stopped): played to turn %u\n", events.Turn());
        return kStatusSame;
    }
    PrintDigest("end", replay.end->turn);
    if (digest == replay.end->digest) return kStatusSame;
    std::fprintf(stderr, "replay diverged: turn %u, expected %s, got %s\n", replay.end->turn,
                 DigestText(replay.end->digest).c_str(), DigestText(digest).c_str());
    return kStatusDiverged;
}

// --- in the window ----------------------------------------------------------

/// What the viewer's own keys and the window asked for since the last turn.
struct ViewerInput
{
    bool quit = false;
    bool togglePause = false;
    bool step = false;
};

/// Takes every event SDL has: the player's input never reaches the game.
ViewerInput TakeViewerInput()
{
    ViewerInput input;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) input.quit = true;
        if (event.type != SDL_KEYDOWN) continue;
        const SDLKey key = event.key.keysym.sym;
        input.quit = input.quit || key == kQuitKey;
        input.togglePause = input.togglePause != (key == kPauseKey);
        input.step = input.step || key == kStepKey;
        if (key == kSoundKey) ToggleGameSound();
    }
    return input;
}

void ShowCaption(const CReplayEvents& events, bool paused)
{
    static std::string shown;
    std::string caption = "Dunmarch replay: turn " + std::to_string(events.Turn()) + " of " +
                          std::to_string(events.LastTurn());
    if (events.Finished()) {
        caption += " (end)";
    } else if (paused) {
        caption += " (paused)";
    }
    if (caption == shown) return;
    shown = caption;
    SDL_WM_SetCaption(caption.c_str(), nullptr);
}

int Watch(const Replay& replay)
{
    CReplayEvents events(replay);
    // The window is heard as the game was; headless play never opens audio.
    OpenGameSound(*g_world, kWorldFile, kWindowFile, ScreenWindowNames());
    bool paused = false;
    for (;;) {
        // Paused or at the end no turn runs, which would see a stop signal.
        EndOnStopSignal();
        const ViewerInput input = TakeViewerInput();
        if (input.quit) return kStatusSame;
        paused = paused != input.togglePause;
        if (!events.Finished() && (!paused || input.step)) {
            RunTurn(kSdlClock, events);
        } else {
            SDL_Delay(kFrameMilliseconds);
        }
        ShowCaption(events, paused);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const auto status = ParseOptions(argc, argv, options)) return *status;
    Replay replay;
    if (const auto status = LoadReplay(options.file, replay)) return *status;
    StartGame(options.headless);
    if (const auto status = CheckData(replay, options.ignoreData)) return *status;
    return options.headless ? PlayHeadless(replay, options.digestEvery) : Watch(replay);
}
