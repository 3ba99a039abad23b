// Running the game binary in a child process with the scripted input shim.
#include "robustness/GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <SDL.h>

#include "defs/KeyedText.h"

namespace {

// compare stops at the end of text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The prefix itself ends in the opening quote. Without the length test, a line cut off right after
// it would pass, with the opening quote taken for the closing one.
bool IsQuotedReport(const std::string& line, const std::string& prefix)
{
    return StartsWith(line, prefix) && line.size() > prefix.size() && line.back() == '"';
}

constexpr int kTilePixels = 32;

/// Screen position of a point inside a window of the layout file, given
/// the window's parent (null for a child of the root).
struct Layout
{
    // One stream serves all lookups, so reading a key moves its position and the methods cannot be
    // const.
    std::ifstream file;

    // Gives 0 when the section is not found, so a window missing from the layout does not stop the
    // script: its clicks land at the bare offset.
    int Key(const char* section, const char* key)
    {
        std::int32_t value = 0;
        if (FindSection(file, section, true, '#')) ReadInt(file, key, value, false, '#');
        return value;
    }

    // Adds one level of parent only. A window at x 10 in a parent at x 600, with dx 8, gives 618.
    std::string At(const char* verb, const char* window, const char* parent, int dx, int dy, int button)
    {
        int x = Key(window, "x") + dx;
        int y = Key(window, "y") + dy;
        if (parent) {
            x += Key(parent, "x");
            y += Key(parent, "y");
        }
        return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(button) + "\n";
    }

    // Press and release fall on the same point, by default 8 pixels in from the window's top left
    // corner.
    std::string Click(const char* window, const char* parent, int dx = 8, int dy = 8, int button = 1)
    {
        return At("press", window, parent, dx, dy, button) + At("release", window, parent, dx, dy, button);
    }

    // Aims at the middle of the tile: tile 5 becomes 5 * 32 + 16 = 176 pixels from the playfield's
    // edge. Tiles are counted on the screen, so the scroll position plays no part.
    std::string ClickTile(int tx, int ty, int button = 1)
    {
        const int middle = kTilePixels / 2;
        return Click("playfield", nullptr, tx * kTilePixels + middle, ty * kTilePixels + middle, button);
    }
};

std::string KeyStroke(int symbol)
{
    return "keydown " + std::to_string(symbol) + "\nkeyup " + std::to_string(symbol) + "\n";
}

}  // namespace

// The steps build on each other: units are spawned before the clicks that select and order them,
// and idle lines give the game turns to act before the next input.
std::string PlayerScript(const std::string& layoutFile)
{
    Layout layout{std::ifstream(layoutFile)};
    std::string script = "idle 5\n";
    script += layout.Click("btnnewtank", "statuspanel") + "idle 2\n";
    script += layout.Click("btnnewboat", "statuspanel") + "idle 2\n";
    script += layout.ClickTile(5, 5) + KeyStroke(SDLK_m) + layout.ClickTile(9, 6) + "idle 25\n";
    script += layout.Click("btnnewtank", "statuspanel") + layout.ClickTile(5, 5, 3) + layout.ClickTile(5, 5);
    script += KeyStroke(SDLK_a) + layout.ClickTile(9, 6) + "idle 15\n" + layout.ClickTile(9, 6);
    script += layout.Click("btnattack", "statuspanel") + layout.ClickTile(7, 7) + "idle 10\n";
    script += KeyStroke(SDLK_s) + layout.Click("btnstop", "statuspanel");
    // Unlike KeyStroke, this holds both keys down through the 20 idle turns, so the view has time
    // to scroll diagonally before they are released.
    script += "keydown " + std::to_string(SDLK_RIGHT) + "\nkeydown " + std::to_string(SDLK_DOWN) + "\nidle 20\n";
    script += "keyup " + std::to_string(SDLK_RIGHT) + "\nkeyup " + std::to_string(SDLK_DOWN) + "\n";
    script += layout.ClickTile(3, 3) + layout.ClickTile(3, 3, 3);
    script += layout.Click("btnshowmenu", "statuspanel") + "idle 3\n" + layout.Click("btncancel", "menu");
    script += KeyStroke(SDLK_F5) + KeyStroke(SDLK_F6) + "idle 5\n";
    return script;
}

// The timeout is tested first because RunGame leaves exited false in that case too, and it would
// otherwise read as death by a signal.
std::string GameRunResult::Describe() const
{
    std::string what = timedOut ? "timed out" : exited ? "exit status " + std::to_string(status) : "killed by a signal";
    if (!scriptPlayed) what += ", before its input script was played to the end";
    return what + "; output:\n" + output;
}

// The child redirects its output and becomes the game, while the parent polls until it ends or the
// time is up. The folder should be an absolute path: the child enters it before opening files by
// paths built from it, so "run" would lead to run/run/output.txt.
GameRunResult RunGame(const std::string& folder, const std::string& script,
                      const std::vector<std::string>& wrapper, int timeLimitSeconds)
{
    const std::string scriptPath = folder + "/input.script";
    const std::string outputPath = folder + "/output.txt";
    const std::string playedPath = folder + "/input.played";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the child starts.
    std::ofstream(scriptPath) << script;
    // A marker left by an earlier run in this folder would make scriptPlayed true for a game that
    // never got to the end.
    std::remove(playedPath.c_str());

    std::vector<std::string> command = wrapper;
    command.push_back(DUNMARCH_GAME_BINARY);
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips the exit handlers and buffered output copied from the parent, which must not
        // run twice. Status 127 is what shells use for a command that could not be run.
        if (chdir(folder.c_str()) != 0) _exit(127);
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        // Both descriptors share one open file and its position, so output and errors follow each
        // other and do not overwrite one another.
        dup2(output, 1);
        dup2(output, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("DUNMARCH_INPUT_SCRIPT", scriptPath.c_str(), 1);
        setenv("DUNMARCH_INPUT_PLAYED", playedPath.c_str(), 1);
        // Set after the fork, these variables reach only the child, and the preloaded shim takes
        // effect at the exec below.
        setenv("LD_PRELOAD", DUNMARCH_INPUT_SHIM, 1);
        // A sanitized game wants its runtime first among the libraries; the
        // shim is not instrumented and needs nothing from it. A bitmap whose
        // header claims more pixels than memory holds must fail in SDL as it
        // does without the sanitizer, with a null allocation.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0:allocator_may_return_null=1", 1);
        // The pointers refer to the strings in command, which must not change before the exec. The
        // list has to end in null.
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    GameRunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    int status = 0;
    rusage usage{};
    // wait4 returns 0 while the child still runs. It also gives the memory use of this one child,
    // where a total over all children would mix in earlier runs.
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Waits without WNOHANG so that the killed child is reaped and its usage filled in.
            wait4(child, &status, 0, &usage);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.peakKilobytes = usage.ru_maxrss;
    result.exited = !result.timedOut && WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.scriptPlayed = access(playedPath.c_str(), F_OK) == 0;
    result.output = ReadFile(outputPath);
    result.log = ReadFile(folder + "/logfile.log");
    return result;
}

// A file that cannot be opened adds nothing to the text, so it looks the same as an empty one.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A final line end adds no extra entry, but empty lines within the text are kept: "a\n\nb\n" gives
// three lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Fixed texts must match in full. Only the quoted file names and the place and message of a
// mission error may vary.
bool IsLoaderReport(const std::string& line)
{
    return IsQuotedReport(line, "CImagePalette::Load() - Failed to load the bitmap \"") ||
           IsQuotedReport(line, "CWorld::LoadWorldDefs - Error opening world file \"") ||
           (line.starts_with("data/mission.dat:") && line.find(": error: ") != std::string::npos) ||
           line == "The mission is not played: data/mission.dat has errors";
}
