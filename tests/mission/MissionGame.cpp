// mission_game: a shipped mission played headless to its end, by a scripted
// player or by nobody. The scripted player uses only the game's inputs (key
// presses and mouse releases queued as SDL delivers them), one event a
// turn; it looks at the world only to choose them. With --record the game
// is recorded as the game itself records, for the golden replays; with
// --save-at the save key is pressed at that turn and nobody plays after it,
// and --continue goes on from such a save, so that the two can be compared.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/TileMap.h"
#include "mission/Mission.h"
#include "defs/Digest.h"
#include "replay/ReplayRecorder.h"
#include "replay/SaveGame.h"
#include "replay/StateDigest.h"
#include "robustness/HeadlessGame.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MissionScreen.h"
#include "ui/Window.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/World.h"

namespace {

constexpr int kTile = 32;
/// Tiles the bot keeps between a tile it clicks and the view's edge.
constexpr int kViewMargin = 1;
/// Turns the bot leaves a unit alone after ordering it.
constexpr int kOrderRest = 40;
/// Turns after which the bot stops a unit whose order has not ended.
constexpr int kGiveUpTurns = 400;

struct Options
{
    std::string mission;
    bool bot = false;
    std::string difficulty;
    std::string expect;
    std::string record;
    long turns = 9000;
    long saveAt = 0;          ///< the turn the save key is pressed at; 0: never
    std::string keepSave;     ///< where the save is copied to
    std::string continueFrom; ///< the save gone on from
};

/// A play folder as the launcher assembles it: the built data with the
/// mission's map and file in place of the default map.
std::string AssembleFolder(const Options& options)
{
    char folderTemplate[] = "/tmp/dunmarch-mission-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return {};
    CopyDataFolder(DUNMARCH_RUN_DIR, folder);
    namespace fs = std::filesystem;
    const fs::path missions = fs::path(DUNMARCH_RUN_DIR) / "data" / "missions";
    const fs::path data = fs::path(folder) / "data";
    fs::copy_file(missions / (options.mission + ".gem"), data / "map.gem", fs::copy_options::overwrite_existing);
    std::ifstream in(missions / (options.mission + ".mission"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string mission = text.str();
    if (!options.difficulty.empty()) {
        const std::string header = "[mission]\n";
        mission.insert(mission.find(header) + header.size(), "difficulty = \"" + options.difficulty + "\"\n");
    }
    WriteTextFile((data / "mission.dat").string(), mission);
    return folder;
}

/// Where the scripted player gathers its army before it attacks, on each
/// shipped mission: out of the enemy's sight, on the way to its base.
struct RallyPoint
{
    const char* mission;
    TileXY tile;
};
constexpr RallyPoint kRallyPoints[] = {
    {"default", {33, 12}},
    {"islands", {38, 42}},
    {"pass", {31, 40}},
};
/// The rally tiles of the army's units, around the rally point.
constexpr TileXY kRallyOffsets[] = {
    {0, 0}, {1, 0}, {-1, 0}, {0, 1}, {1, 1}, {-1, 1}, {0, -1}, {1, -1}, {-1, -1}, {2, 0}, {-2, 0}, {0, 2}, {2, 2}, {-2, 2},
};
/// Turns the gathering may take before the army sets out whatever its state.
constexpr int kGatherTurns = 2500;
/// How close to the rally point a unit counts as arrived.
constexpr int kRallyRadius = 5;

class CScriptedPlayer
{
public:
    CScriptedPlayer(CMission& mission, TileXY rally) : mission(mission), rally(rally) {}

    /// The next event, or none for a turn without one.
    std::optional<SDL_Event> NextEvent()
    {
        if (mission.Phase() == MissionPhase::briefing) {
            pressed = !pressed;
            return KeyEvent(pressed, SDLK_SPACE);
        }
        if (keyUp != SDLK_UNKNOWN) {
            const SDLKey key = keyUp;
            keyUp = SDLK_UNKNOWN;
            return KeyEvent(false, key);
        }
        if (task.unit >= 0 && !TaskStillWorthIt()) task = Task{};
        if (task.unit < 0 && !ChooseTask()) return Spawn();
        return Work();
    }

private:
    struct Task
    {
        int unit = -1;             ///< the player's unit being ordered
        int target = -1;           ///< attack: the enemy it is sent at
        int order = ORDER_ATTACK;  ///< ORDER_ATTACK, ORDER_MOVE or ORDER_STOP
        TileXY goal{-1, -1};       ///< move: the tile it is sent to
    };

    bool Mine(int index) const { return g_world->GetUnit(index) && mission.SideOf(index) == kPlayerSide; }

    bool TaskStillWorthIt() const
    {
        if (task.order != ORDER_ATTACK) return Mine(task.unit);
        return Mine(task.unit) && g_world->GetUnit(task.target) && mission.SideOf(task.target) != kPlayerSide;
    }

    int KeptUnit() const
    {
        for (const MissionObjective& objective : mission.File().objectives) {
            if (objective.kind == ObjectiveKind::keep) return mission.PlacedSlot(std::size_t(objective.unit));
        }
        return -1;
    }

    /// First every reinforcement made and every unit sent to the rally
    /// point; once they are there, the nearest enemy of each idle unit that
    /// has none in range. The kept unit stays at home and fights back there.
    bool ChooseTask()
    {
        const std::size_t slots = g_world->units.size();
        rest.resize(slots, 0);
        sent.resize(slots, false);
        if (gathering && Gathered()) gathering = false;
        for (std::size_t i = 0; gathering && i < slots; ++i) {
            if (!Mine(int(i)) || int(i) == KeptUnit() || sent[i]) continue;
            const TileXY offset = kRallyOffsets[rallied++ % std::size(kRallyOffsets)];
            task = Task{int(i), -1, ORDER_MOVE, {rally.x + offset.x, rally.y + offset.y}};
            sent[i] = true;
            return true;
        }
        if (gathering) return false;
        // A unit under way with an enemy in range is stopped, so that it
        // fights back instead of walking on past it, and so is one whose
        // order has lasted too long (waiting for a tile that stays taken).
        for (std::size_t i = 0; i < slots; ++i) {
            CUnit* unit = g_world->GetUnit(int(i));
            if (!Mine(int(i)) || FightsBack(*unit)) continue;
            const bool stuck = mission.Turn() - (rest[i] - kOrderRest) > kGiveUpTurns;
            if (!stuck && mission.NearestEnemyInRange(int(i)) < 0) continue;
            task = Task{int(i), -1, ORDER_STOP, {-1, -1}};
            rest[i] = mission.Turn() + kOrderRest;
            return true;
        }
        for (std::size_t i = 0; i < slots; ++i) {
            CUnit* unit = g_world->GetUnit(int(i));
            if (!Mine(int(i)) || int(i) == KeptUnit() || !FightsBack(*unit) || rest[i] > mission.Turn()) continue;
            if (mission.NearestEnemyInRange(int(i)) >= 0) continue;
            int best = -1;
            double bestDistance = 0.0;
            for (std::size_t j = 0; j < slots; ++j) {
                if (!g_world->GetUnit(int(j)) || mission.SideOf(int(j)) == kPlayerSide) continue;
                const double distance = unit->DistanceTo(int(j));
                if (best < 0 || distance < bestDistance) {
                    best = int(j);
                    bestDistance = distance;
                }
            }
            if (best < 0) return false;
            task = Task{int(i), best, ORDER_ATTACK, {-1, -1}};
            rest[i] = mission.Turn() + kOrderRest;
            return true;
        }
        return false;
    }

    /// True once no reinforcement is left and every unit of the army is
    /// idle near the rally point, or the gathering has taken too long.
    bool Gathered() const
    {
        if (mission.Turn() > kGatherTurns) return true;
        if (mission.Reinforcements(0) > 0 || mission.Reinforcements(1) > 0) return false;
        for (std::size_t i = 0; i < g_world->units.size(); ++i) {
            CUnit* unit = g_world->GetUnit(int(i));
            if (!Mine(int(i)) || int(i) == KeptUnit()) continue;
            const std::int64_t dx = unit->tileX - rally.x;
            const std::int64_t dy = unit->tileY - rally.y;
            if (!sent[i] || !FightsBack(*unit) || dx * dx + dy * dy > kRallyRadius * kRallyRadius) return false;
        }
        return true;
    }

    /// A reinforcement when one is left and its tile is free.
    std::optional<SDL_Event> Spawn()
    {
        for (const char* button : {"btnnewtank", "btnnewboat"}) {
            const int type = std::string(button) == "btnnewtank" ? 0 : 1;
            const int x = type == 0 ? 5 : 7;
            if (mission.Reinforcements(type) <= 0 || g_world->tileMap->CellAt(x, x)->occupant >= 0) continue;
            const SDL_Rect rect = WindowRect(button);
            return MouseButtonEvent(false, rect.x + rect.w / 2, rect.y + rect.h / 2, SDL_BUTTON_LEFT);
        }
        return std::nullopt;
    }

    /// The next step of the task: select the unit, choose the order, click
    /// the target or the goal, drop the selection; scrolling to each tile
    /// first.
    std::optional<SDL_Event> Work()
    {
        const int selected = g_input->selectedUnit;
        if (selected >= 0 && selected != task.unit) return RightClick();
        const CUnit* unit = g_world->GetUnit(task.unit);
        if (selected < 0) return ClickTile(unit->tileX, unit->tileY);
        if (task.order == ORDER_STOP) {
            task = Task{};
            keyUp = SDLK_s;
            return KeyEvent(true, SDLK_s);
        }
        if (g_input->pendingOrder != task.order) {
            keyUp = task.order == ORDER_ATTACK ? SDLK_a : SDLK_m;
            return KeyEvent(true, keyUp);
        }
        const CUnit* target = g_world->GetUnit(task.target);
        const TileXY tile = task.order == ORDER_MOVE ? task.goal : TileXY{target->tileX, target->tileY};
        std::optional<SDL_Event> click = ClickTile(tile.x, tile.y);
        if (click && click->type == SDL_MOUSEBUTTONUP) task = Task{};
        return click;
    }

    SDL_Event RightClick() const
    {
        return MouseButtonEvent(false, kTile * 7 + kTile / 2, kTile * 7 + kTile / 2, SDL_BUTTON_RIGHT);
    }

    /// A scroll key while the tile is out of view (or the key that stops a
    /// scroll that went far enough), then the click on the tile.
    std::optional<SDL_Event> ClickTile(int x, int y)
    {
        const CTileMap& map = *g_world->tileMap;
        const int columns = map.viewColumns > 0 ? map.viewColumns : 15;
        const int rows = map.viewRows > 0 ? map.viewRows : 15;
        const auto want = [](int tile, int scroll, int size, int limit) {
            if (tile < scroll + kViewMargin && scroll > 0) return -1;
            if (tile > scroll + size - 1 - kViewMargin && scroll + size < limit) return 1;
            return 0;
        };
        const int dx = want(x, map.scrollX, columns, map.width);
        const int dy = want(y, map.scrollY, rows, map.height);
        if (dx != g_input->scrollDx) {
            if (dx == 0) return KeyEvent(false, g_input->scrollDx > 0 ? SDLK_RIGHT : SDLK_LEFT);
            return KeyEvent(true, dx > 0 ? SDLK_RIGHT : SDLK_LEFT);
        }
        if (dy != g_input->scrollDy) {
            if (dy == 0) return KeyEvent(false, g_input->scrollDy > 0 ? SDLK_DOWN : SDLK_UP);
            return KeyEvent(true, dy > 0 ? SDLK_DOWN : SDLK_UP);
        }
        if (dx != 0 || dy != 0) return std::nullopt;  // scrolling on
        const int column = x - map.scrollX;
        const int row = y - map.scrollY;
        if (column < 0 || row < 0 || column >= columns || row >= rows) return std::nullopt;
        return MouseButtonEvent(false, column * kTile + kTile / 2, row * kTile + kTile / 2, SDL_BUTTON_LEFT);
    }

    CMission& mission;
    TileXY rally;                    ///< where the army gathers
    Task task;
    std::vector<std::int32_t> rest;  ///< by unit index: the turn it may be ordered again
    std::vector<bool> sent;          ///< by unit index: sent to the rally point
    std::size_t rallied = 0;         ///< units sent to the rally point so far
    bool gathering = true;           ///< the army is still gathering
    bool pressed = false;            ///< the briefing's key is down
    SDLKey keyUp = SDLK_UNKNOWN;     ///< the order key whose release comes next
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--bot") {
            options.bot = true;
        } else if (argument == "--difficulty" && hasValue) {
            options.difficulty = argv[++i];
        } else if (argument == "--expect" && hasValue) {
            options.expect = argv[++i];
        } else if (argument == "--record" && hasValue) {
            options.record = argv[++i];
        } else if (argument == "--save-at" && hasValue) {
            options.saveAt = std::strtol(argv[++i], nullptr, 10);
        } else if (argument == "--keep-save" && hasValue) {
            options.keepSave = argv[++i];
        } else if (argument == "--continue" && hasValue) {
            options.continueFrom = argv[++i];
        } else if (argument == "--turns" && hasValue) {
            options.turns = std::strtol(argv[++i], nullptr, 10);
        } else if (options.mission.empty() && !argument.starts_with("-")) {
            options.mission = argument;
        } else {
            return false;
        }
    }
    return !options.mission.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: mission_game NAME [--bot] [--difficulty D] [--expect victory|defeat] [--record FILE] "
                     "[--turns N] [--save-at T --keep-save FILE] [--continue FILE]\n");
        return 2;
    }
    const std::string folder = AssembleFolder(options);
    if (folder.empty()) return 2;
    // Removed on every way out, a refused save's included.
    const struct FolderRemover
    {
        std::string path;
        ~FolderRemover()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } remover{folder};
    const auto absolute = [](const std::string& path) {
        return path.empty() ? path : std::filesystem::absolute(path).string();
    };
    const std::string record = absolute(options.record);
    const std::string keepSave = absolute(options.keepSave);
    const std::string continueFrom = absolute(options.continueFrom);
    StartHeadlessGame(folder);
    CMission* mission = PlayedMission();
    if (!mission) {
        std::fprintf(stderr, "mission_game: the mission %s was not put in place\n", options.mission.c_str());
        return 2;
    }
    CReplayRecorder recorder(SdlEvents());
    if (!record.empty() && !recorder.Open(record.c_str())) return 2;
    CSavingEvents saving(recorder);
    if (!continueFrom.empty()) {
        if (const auto problem = saving.Continue(continueFrom.c_str())) {
            std::fprintf(stderr, "mission_game: %s\n", problem->c_str());
            return 1;
        }
    }

    TileXY rally{0, 0};
    for (const RallyPoint& point : kRallyPoints) {
        if (options.mission == point.mission) rally = point.tile;
    }
    CScriptedPlayer bot(*mission, rally);
    bool briefingKeyDown = false;
    long turn = long(saving.Turn());
    for (; turn < options.turns; ++turn) {
        const MissionPhase phase = mission->Phase();
        if (phase == MissionPhase::victory || phase == MissionPhase::defeat) break;
        std::optional<SDL_Event> event;
        if (options.saveAt && turn + 1 == options.saveAt) {
            event = KeyEvent(true, kSaveKey);
        } else if (options.saveAt && turn + 1 > options.saveAt) {
            // Nobody plays after the save, in this game and in the one that
            // goes on from it.
        } else if (!continueFrom.empty()) {
        } else if (options.bot) {
            event = bot.NextEvent();
        } else if (phase == MissionPhase::briefing) {
            // Nobody plays; the briefing is only taken away.
            briefingKeyDown = !briefingKeyDown;
            event = KeyEvent(briefingKeyDown, SDLK_SPACE);
        }
        if (event) QueueEvent(*event);
        PlayTurn(saving);
    }
    if (!keepSave.empty()) std::filesystem::copy_file(kSaveFile, keepSave, std::filesystem::copy_options::overwrite_existing);
    if (!record.empty()) {
        // The recording ends as a player's would, with q; the turn is
        // recorded and not handled, since q ends the process.
        QueueEvent(KeyEvent(true, SDLK_q));
        SDL_Event last;
        recorder.Poll(last);
        recorder.Close();
    }
    const std::string result = mission->ResultLine();
    std::printf("mission_game: %s after %ld turns of the loop, digest %s\n", result.empty() ? "no result" : result.c_str(),
                turn, DigestText(StateDigest()).c_str());
    for (std::size_t side = 0; side < mission->File().sides.size(); ++side) {
        std::printf("mission_game: %s lost %d, destroyed %d\n", mission->File().sides[side].name.c_str(),
                    int(mission->Lost(int(side))), int(mission->Destroyed(int(side))));
    }
    if (options.expect.empty()) return 0;
    return result.find(": " + options.expect + " at turn") != std::string::npos ? 0 : 1;
}
