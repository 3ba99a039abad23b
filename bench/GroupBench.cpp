// A group of 50 tanks on the two shipped 64 x 64 maps: assigning the goals
// of one move order around a tile, and the turns of the whole group
// walking there, each turn timed (target: the assignment under 1 ms, no
// turn over 5 ms on the release build).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainLoop.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/ScreenBuilder.h"
#include "units/GroupGoals.h"
#include "units/GroupMoves.h"
#include "units/Orders.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

constexpr int kGroupSize = 50;
constexpr int kTankType = 0;
constexpr int kTurnLimit = 5000;
constexpr double kTurnTargetMs = 5.0;
const char* const kMaps[] = {"data/maps/islands.gem", "data/maps/pass.gem"};

/// The shipped world and one shipped map, loaded as the game loads them,
/// with kGroupSize tanks on every other tile of the open land nearest the
/// map's top-left corner, and the goal: the open land tile furthest from them
/// that they can reach, as a player would send them across the map.
struct GroupMap
{
    CWorld world;
    std::vector<int> group;
    int goalX = -1;
    int goalY = -1;
};

std::unique_ptr<GroupMap> LoadGroupMap(const char* mapFile)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir(DUNMARCH_RUN_DIR) != 0) return nullptr;
    // The sheets are converted to the display's format, so a mode is set
    // once (the drawing benchmarks may have set it already).
    if (!SDL_GetVideoSurface() && (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(640, 480, 16, 0))) return nullptr;
    auto map = std::make_unique<GroupMap>();
    CWorld& world = map->world;
    world.LoadWorldDefs(kWorldFile);
    CTileMap& tiles = *world.tileMap;
    tiles.Load(kTileSheet, kFirstTile, kLastTile, kTilePixels, kTilePixels, false);
    if (!tiles.LoadMap(mapFile) || !world.GetType(kTankType)) return nullptr;
    const CUnitType& tank = *world.GetType(kTankType);
    for (int sum = 0; sum < tiles.width + tiles.height && int(map->group.size()) < kGroupSize; ++sum) {
        for (int x = 0; x <= sum && int(map->group.size()) < kGroupSize; ++x) {
            // A tile apart, as a player's group stands after a few moves.
            if (x % 2 != 0 || (sum - x) % 2 != 0) continue;
            const MapCell* cell = tiles.CellAt(x, sum - x);
            if (!cell || tank.TerrainFactor(cell->terrain) == kImpassable) continue;
            const int index = world.SpawnUnit(kTankType, x, sum - x);
            if (index >= 0) map->group.push_back(index);
        }
    }
    // The goal: the furthest open tile the first tank finds a route to.
    CUnit& probe = world.units[std::size_t(map->group.front())];
    for (int sum = tiles.width + tiles.height - 2; sum >= 0 && map->goalX < 0; --sum) {
        for (int x = std::min(sum, tiles.width - 1); x >= 0 && sum - x < tiles.height; --x) {
            const MapCell* cell = tiles.CellAt(x, sum - x);
            if (!cell || cell->occupant >= 0 || tank.TerrainFactor(cell->terrain) == kImpassable) continue;
            probe.GiveOrder(ORDER_MOVE, x, sum - x);
            if (probe.order != ORDER_MOVE) continue;
            probe.GiveOrder(ORDER_STOP, 0, 0);
            map->goalX = x;
            map->goalY = sum - x;
            break;
        }
    }
    return int(map->group.size()) == kGroupSize && map->goalX >= 0 ? std::move(map) : nullptr;
}

void BM_AssignGroupGoals(benchmark::State& state)
{
    const auto map = LoadGroupMap(kMaps[state.range(0)]);
    if (!map) {
        state.SkipWithError("the shipped world or map did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(AssignGroupGoals(map->world, map->group, map->goalX, map->goalY));
    }
    state.SetLabel(kMaps[state.range(0)]);
}

/// The move order given to the group as the playfield gives it, then the
/// turns of the unit step and the group moves' step, as the main loop
/// runs them, until every tank has stopped and the group's move is over.
/// The order's turn is the order and that turn's two steps, timed
/// together; it counts among the turns.
void BM_GroupMoveTurns(benchmark::State& state)
{
    double worstMs = 0.0;
    double totalMs = 0.0;
    double orderMs = 0.0;
    int turns = 0;
    int arrived = 0;
    int stillOrdered = 0;
    for (auto _ : state) {
        const auto map = LoadGroupMap(kMaps[state.range(0)]);
        if (!map) {
            state.SkipWithError("the shipped world or map did not load");
            return;
        }
        CWorld& world = map->world;
        CWorld* const saved = g_world;
        g_world = &world;
        auto underWay = [&world] {
            return !world.groupMoves.empty() ||
                   std::any_of(world.units.begin(), world.units.end(),
                               [](const CUnit& unit) { return unit.typeIndex >= 0 && unit.order != ORDER_NONE; });
        };
        worstMs = 0.0;
        totalMs = 0.0;
        for (turns = 0; turns < kTurnLimit && (turns == 0 || underWay()); ++turns) {
            const auto start = std::chrono::steady_clock::now();
            if (turns == 0) StartGroupMove(world, map->group, map->goalX, map->goalY);
            UnitStep();
            GroupMoveStep(world);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (turns == 0) orderMs = ms;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
        }
        stillOrdered = int(std::count_if(world.units.begin(), world.units.end(),
                                         [](const CUnit& unit) { return unit.typeIndex >= 0 && unit.order != ORDER_NONE; }));
        arrived = int(std::count_if(map->group.begin(), map->group.end(), [&](int index) {
            const CUnit& unit = world.units[std::size_t(index)];
            return std::max(std::abs(unit.tileX - map->goalX), std::abs(unit.tileY - map->goalY)) <= 4;
        }));
        g_world = saved;
    }
    state.counters["turns"] = turns;
    state.counters["near_goal"] = arrived;
    state.counters["still_ordered"] = stillOrdered;
    state.counters["order_ms"] = orderMs;
    state.counters["worst_turn_ms"] = worstMs;
    state.counters["mean_turn_ms"] = turns ? totalMs / turns : 0.0;
    std::string label = kMaps[state.range(0)];
    if (worstMs >= kTurnTargetMs) label += ", a turn over 5 ms";
    state.SetLabel(label);
}

}  // namespace

BENCHMARK(BM_AssignGroupGoals)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupMoveTurns)->DenseRange(0, 1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
