// The soak games: a long headless game driven by a seeded random player
// (spawns, selections, move and attack orders to any tile, stop, scrolling,
// the menu), with every invariant of the game state checked after every
// turn. Two maps: the default one, and a generated 128 x 128 map crowded
// with 200 units ordered across each other. A failure prints the seed and
// the command that replays it.
//
//   soak_game [--crowded] [--turns N] [--seed S]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gfx/TileMap.h"
#include "robustness/GameInvariants.h"
#include "robustness/HeadlessGame.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "units/Orders.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

constexpr int kTilePixels = 32;
constexpr int kCrowdedMapSize = 128;
constexpr int kCrowdSize = 200;
constexpr int kLastButton = 5;    // SDL 1.2 reports buttons 1 to 5
constexpr int kTileMargin = 5;    // direct orders reach this far beyond the map
constexpr int kRespawnTurns = 50; // how often the crowd is filled up again
// Each order to the crowd plans a route over the whole map, so they come in
// bursts now and then, as a player gives them.
constexpr int kCrowdOrderPercent = 4;
constexpr int kCrowdOrdersAtOnce = 6;
// Units this close to a victim join the attack on it.
constexpr double kAttackCircle = 4.0;

struct Options
{
    bool crowded = false;
    long turns = 100000;
    unsigned seed = 1;
};

/// One step of the player's plan: an event, or a turn without one.
struct Step
{
    bool idle;
    SDL_Event event;
};

class CSoak
{
public:
    CSoak(const Options& options) : options(options), random(options.seed) {}

    int Run();

private:
    // Player actions, each adding its steps to the plan.
    void Click(int x, int y, int button);
    void ClickWindow(const char* name, int button);
    void ClickTile(int tx, int ty, int button);
    void Key(int symbol);
    void Idle(int turns);
    void PlanAction();
    void DirectOrder();
    void CrowdOrders();
    void FillCrowd();

    int Below(int n) { return int(random() % unsigned(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    int RandomLiveUnit();
    bool Report(long turn, const std::vector<std::string>& faults);

    Options options;
    std::mt19937 random;
    std::deque<Step> plan;
    CFreeSlotGuard guard;
    long removals = 0;
    long directOrders = 0;
    long spawns = 0;
    std::size_t mostUnits = 0;
};

void CSoak::Click(int x, int y, int button)
{
    plan.push_back(Step{false, MouseButtonEvent(true, x, y, button)});
    plan.push_back(Step{false, MouseButtonEvent(false, x, y, button)});
}

void CSoak::ClickWindow(const char* name, int button)
{
    const SDL_Rect rect = WindowRect(name);
    Click(rect.x + 1 + Below(rect.w > 2 ? rect.w - 2 : 1), rect.y + 1 + Below(rect.h > 2 ? rect.h - 2 : 1),
          button);
}

void CSoak::ClickTile(int tx, int ty, int button)
{
    const CTileMap& map = *g_world->tileMap;
    const SDL_Rect field = WindowRect("playfield");
    const int x = field.x + (tx - map.scrollX) * kTilePixels + 1 + Below(kTilePixels - 1);
    const int y = field.y + (ty - map.scrollY) * kTilePixels + 1 + Below(kTilePixels - 1);
    Click(x, y, button);
}

void CSoak::Key(int symbol)
{
    plan.push_back(Step{false, KeyEvent(true, symbol)});
    plan.push_back(Step{false, KeyEvent(false, symbol)});
}

void CSoak::Idle(int turns)
{
    for (int i = 0; i < turns; ++i) plan.push_back(Step{true, {}});
}

int CSoak::RandomLiveUnit()
{
    std::vector<int> live;
    for (const CUnit& unit : g_world->units) {
        if (unit.typeIndex >= 0) live.push_back(unit.index);
    }
    return live.empty() ? -1 : live[std::size_t(Below(int(live.size())))];
}

void CSoak::PlanAction()
{
    const CTileMap& map = *g_world->tileMap;
    static const char* const kButtons[] = {"btnmove", "btnattack", "btnstop", "btnnewtank",
                                           "btnnewboat", "btnshowmenu", "btncancel", "btnexit"};
    static const int kKeys[] = {SDLK_a, SDLK_m, SDLK_s, SDLK_F5, SDLK_F6, SDLK_SPACE, SDLK_LSHIFT};
    static const int kArrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    switch (Below(12)) {
    case 0: ClickWindow(Chance(50) ? "btnnewtank" : "btnnewboat", Chance(80) ? SDL_BUTTON_LEFT : 1 + Below(kLastButton)); break;
    case 1: {  // select or order on any tile of the view, and a little beyond it
        const int columns = map.viewColumns > 0 ? map.viewColumns : 15;
        const int rows = map.viewRows > 0 ? map.viewRows : 15;
        ClickTile(map.scrollX + Below(columns + 1), map.scrollY + Below(rows + 1), SDL_BUTTON_LEFT);
        break;
    }
    case 2: {  // a unit's tile: a selection, or the target of the pending order
        const int unit = RandomLiveUnit();
        if (unit < 0) break;
        const CUnit& u = g_world->units[std::size_t(unit)];
        if (u.tileX >= map.scrollX && u.tileX < map.scrollX + map.viewColumns && u.tileY >= map.scrollY &&
            u.tileY < map.scrollY + map.viewRows) {
            ClickTile(u.tileX, u.tileY, SDL_BUTTON_LEFT);
        }
        break;
    }
    case 3: ClickTile(map.scrollX + Below(15), map.scrollY + Below(15), SDL_BUTTON_RIGHT); break;
    case 4: ClickWindow(kButtons[Below(3)], SDL_BUTTON_LEFT); break;
    case 5: Key(kKeys[Below(3)]); break;
    case 6: {  // scrolling: an arrow held for a while, sometimes two
        const int arrow = kArrows[Below(4)];
        plan.push_back(Step{false, KeyEvent(true, arrow)});
        if (Chance(30)) plan.push_back(Step{false, KeyEvent(true, kArrows[Below(4)])});
        Idle(Below(8));
        plan.push_back(Step{false, KeyEvent(false, arrow)});
        if (Chance(50)) plan.push_back(Step{false, KeyEvent(false, kArrows[Below(4)])});
        break;
    }
    case 7:  // the menu, then usually its cancel button
        ClickWindow("btnshowmenu", SDL_BUTTON_LEFT);
        Idle(Below(5));
        if (Chance(80)) ClickWindow("btncancel", SDL_BUTTON_LEFT);
        break;
    case 8: Key(kKeys[Below(int(sizeof kKeys / sizeof kKeys[0]))]); break;
    case 9: {  // a lone press or release anywhere, with any button
        const SDL_Event event = MouseButtonEvent(Chance(50), Below(g_screen->w + 16), Below(g_screen->h + 16),
                                                 1 + Below(kLastButton));
        plan.push_back(Step{false, event});
        break;
    }
    case 10: DirectOrder(); break;
    default: {  // an attack in earnest: select, arm, and hit the same tile again and again
        const int unit = RandomLiveUnit();
        if (unit < 0 || g_input->selectedUnit < 0) break;
        const CUnit& u = g_world->units[std::size_t(unit)];
        Key(SDLK_a);
        for (int i = Below(6); i >= 0; --i) {
            if (u.tileX - map.scrollX < 15 && u.tileY - map.scrollY < 15) ClickTile(u.tileX, u.tileY, SDL_BUTTON_LEFT);
            Idle(Below(10));
        }
        break;
    }
    }
}

void CSoak::DirectOrder()
{
    // Orders a button cannot give: any code, any tile, on or off the map.
    const int unit = RandomLiveUnit();
    if (unit < 0) return;
    const CTileMap& map = *g_world->tileMap;
    static const int kCodes[] = {ORDER_MOVE, ORDER_ATTACK, ORDER_STOP, ORDER_MOVE, ORDER_ATTACK};
    const int code = Chance(80) ? kCodes[Below(5)] : Below(12) - 1;
    const int x = Below(map.width + 2 * kTileMargin) - kTileMargin;
    const int y = Below(map.height + 2 * kTileMargin) - kTileMargin;
    g_world->units[std::size_t(unit)].GiveOrder(code, x, y);
    ++directOrders;
}

void CSoak::CrowdOrders()
{
    // Units of each half are sent across to the other half, and the units
    // around a victim all attack it, so that units die and their slots are
    // reused.
    const CTileMap& map = *g_world->tileMap;
    for (int n = 1 + Below(kCrowdOrdersAtOnce); n > 0; --n) {
        const int unit = RandomLiveUnit();
        if (unit < 0) return;
        CUnit& u = g_world->units[std::size_t(unit)];
        if (Chance(60)) {
            u.GiveOrder(ORDER_MOVE, map.width - 1 - u.tileX + Below(9) - 4, u.tileY + Below(17) - 8);
            ++directOrders;
            continue;
        }
        const int victimX = u.tileX;
        const int victimY = u.tileY;
        for (std::size_t i = 0; i < g_world->units.size(); ++i) {
            CUnit& attacker = g_world->units[i];
            if (attacker.typeIndex < 0 || attacker.DistanceTo(unit) > kAttackCircle) continue;
            attacker.GiveOrder(ORDER_ATTACK, victimX, victimY);
            ++directOrders;
        }
    }
}

void CSoak::FillCrowd()
{
    const CTileMap& map = *g_world->tileMap;
    std::size_t live = 0;
    for (const CUnit& unit : g_world->units) live += unit.typeIndex >= 0;
    for (int tries = 0; live < std::size_t(kCrowdSize) && tries < 4 * kCrowdSize; ++tries) {
        const int type = Below(int(g_world->unitTypes.size()));
        // Two bands, one on each side, so that orders across make crowds meet.
        const int band = map.width / 5;
        const int x = Chance(50) ? Below(band) : map.width - 1 - Below(band);
        const int y = Below(map.height);
        const MapCell* cell = map.CellAt(x, y);
        const CUnitType* unitType = g_world->GetType(type);
        if (!cell || !unitType || unitType->TerrainFactor(cell->terrain) >= kImpassable) continue;
        if (g_world->SpawnUnit(type, x, y) >= 0) {
            ++live;
            ++spawns;
        }
    }
}

bool CSoak::Report(long turn, const std::vector<std::string>& faults)
{
    if (faults.empty()) return false;
    for (const std::string& fault : faults) {
        std::printf("soak: seed %u, turn %ld: %s\n", options.seed, turn, fault.c_str());
    }
    std::printf("soak: replay with: soak_game%s --seed %u --turns %ld\n", options.crowded ? " --crowded" : "",
                options.seed, turn + 1);
    return true;
}

int CSoak::Run()
{
    if (options.crowded) FillCrowd();
    std::size_t liveAtEnd = 0;
    for (long turn = 0; turn < options.turns; ++turn) {
        if (plan.empty()) {
            // Mostly actions: a turn without an event redraws the whole screen,
            // which is where most of a turn's time goes.
            if (Chance(85)) {
                PlanAction();
            } else {
                Idle(1);
            }
        }
        if (options.crowded) {
            if (Chance(kCrowdOrderPercent)) CrowdOrders();
            if (turn % kRespawnTurns == 0) FillCrowd();
        }
        // One planned event per turn, and only while SDL's own queue is empty,
        // so that the quit guard judges the state the event will meet.
        SDL_Event pending;
        if (!plan.empty() && SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0) {
            const Step step = plan.front();
            plan.pop_front();
            if (!step.idle && !WouldQuit(step.event)) QueueEvent(step.event);
        }

        // Spawns come from events, before the unit step, so a slot that was
        // live before the turn and is free after it was removed by an attack.
        std::vector<bool> wasLive;
        for (const CUnit& unit : g_world->units) wasLive.push_back(unit.typeIndex >= 0);
        PlayTurn();
        std::size_t live = 0;
        for (std::size_t i = 0; i < g_world->units.size(); ++i) {
            const bool isLive = g_world->units[i].typeIndex >= 0;
            live += isLive;
            if (i < wasLive.size() && wasLive[i] && !isLive) ++removals;
        }
        mostUnits = std::max(mostUnits, live);
        liveAtEnd = live;

        if (Report(turn, guard.Check(*g_world))) return 1;
        if (Report(turn, CheckGameInvariants(*g_world, g_input, g_root))) return 1;
        guard.Poison(*g_world);
    }
    std::printf("soak: %s map, seed %u: %ld turns, 0 invariant violations; %zu units at most, "
                "%zu at the end, %ld spawned directly, %ld removed, %ld direct orders\n",
                options.crowded ? "crowded" : "default", options.seed, options.turns, mostUnits, liveAtEnd,
                spawns, removals, directOrders);
    // A soak in which no unit ever stood kept its invariants without being
    // put to them (no data loaded, or the spawn buttons missed); on the
    // crowded map the crowd must have stood too and lost units to its own
    // attacks, which is what frees slots for reuse.
    const char* unplayed = nullptr;
    if (mostUnits == 0) {
        unplayed = "no unit was ever on the map";
    } else if (options.crowded && mostUnits < std::size_t(kCrowdSize)) {
        unplayed = "the crowd never stood";
    } else if (options.crowded && removals == 0) {
        unplayed = "no unit of the crowd was removed";
    }
    if (unplayed) {
        std::printf("soak: FAILED: %s\n", unplayed);
        return 1;
    }
    return 0;
}

/// A 128 x 128 map: open ground with patches of forest and rock, crossed by
/// roads, with a lake in the middle whose shallows the boats share with no one.
std::string CrowdedMap(int tilesPerRow)
{
    enum Terrain { kGrass = 0, kRoad = 1, kForest = 3, kShallow = 5, kDeep = 6, kMeadow = 7, kRock = 9 };
    std::mt19937 random(kCrowdedMapSize);
    std::string text = "crowded soak map\n" + std::to_string(kCrowdedMapSize) + " " +
                       std::to_string(kCrowdedMapSize) + "\n";
    const int middle = kCrowdedMapSize / 2;
    constexpr int kLakeRadius = 14;
    for (int y = 0; y < kCrowdedMapSize; ++y) {
        for (int x = 0; x < kCrowdedMapSize; ++x) {
            int terrain = random() % 4 == 0 ? kMeadow : kGrass;
            if (random() % 23 == 0) terrain = kForest;
            if (random() % 61 == 0) terrain = kRock;
            if (y % 16 == 8 || x % 32 == 16) terrain = kRoad;
            const int dx = x - middle;
            const int dy = y - middle;
            const int distance = dx * dx + dy * dy;
            if (distance <= kLakeRadius * kLakeRadius) terrain = distance <= 100 ? kDeep : kShallow;
            text += "0 " + std::to_string(terrain * tilesPerRow) + " 0 0 ";
        }
        text += "\n";
    }
    return text;
}

int TilesPerSheetRow(const std::string& sheet)
{
    SDL_Surface* bitmap = SDL_LoadBMP(sheet.c_str());
    if (!bitmap) return 1;
    const int tiles = std::max(1, bitmap->w / kTilePixels);
    SDL_FreeSurface(bitmap);
    return tiles;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--crowded") == 0) {
            options.crowded = true;
        } else if (std::strcmp(argv[i], "--turns") == 0 && hasValue) {
            options.turns = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak_game [--crowded] [--turns N] [--seed S]\n");
        return 2;
    }
    char folderTemplate[] = "/tmp/dunmarch-soak-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return 2;
    CopyDataFolder(DUNMARCH_RUN_DIR, folder);
    if (options.crowded) {
        const std::string data = std::string(folder) + "/data/";
        WriteTextFile(data + "map.gem", CrowdedMap(TilesPerSheetRow(data + "palette.bmp")));
    }
    std::printf("soak: %s map, seed %u, %ld turns\n", options.crowded ? "crowded" : "default", options.seed,
                options.turns);
    std::fflush(stdout);
    StartHeadlessGame(folder);
    const int status = CSoak(options).Run();
    std::filesystem::remove_all(folder);
    return status;
}
