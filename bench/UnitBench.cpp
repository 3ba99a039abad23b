// The unit step: 2,000 units walking on a 512 x 512 map beside a plain loop
// that touches the same records, and a jam of 200 tanks squeezing through a
// one-tile pass on a 128 x 128 map, timed turn by turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "BenchMaps.h"
#include "app/MainLoop.h"
#include "gfx/TileMap.h"
#include "support/TestWorld.h"
#include "ui/GameGlobals.h"
#include "units/Orders.h"

namespace {

constexpr int kWalkers = 2000;
constexpr int kWalkReach = 40;        ///< goals lie this many tiles away at most
constexpr int kWalkTurns = 400;       ///< turns timed, all of them with units under way
constexpr int kJamSize = 128;
constexpr int kJamTanks = 200;
constexpr int kJamShortRun = 1500;    ///< turns of the routine run
constexpr int kJamFullRun = 20000;    ///< enough turns for every tank to get through
constexpr double kFrameSlotMs = 20.0;

/// A 512 x 512 map of mixed terrain with 2,000 units, each under way to a
/// tile up to kWalkReach away.
std::unique_ptr<BenchMap> MakeWalkers()
{
    auto map = MakeBenchMap(BenchMap::kMixed512, 512, 512, 11);
    CWorld& world = map->world;
    const CTileMap& tiles = *world.tileMap;
    for (const RouteQuery& q : RandomQueries(*map, kWalkers, 12)) world.SpawnUnit(0, q.startX, q.startY);
    std::mt19937 random(13);
    for (CUnit& unit : world.units) {
        if (unit.typeIndex < 0) continue;
        for (int tries = 0; tries < 16 && unit.order != ORDER_MOVE; ++tries) {
            const int gx = std::clamp(unit.tileX + int(random() % (2 * kWalkReach + 1)) - kWalkReach, 0, tiles.width - 1);
            const int gy = std::clamp(unit.tileY + int(random() % (2 * kWalkReach + 1)) - kWalkReach, 0, tiles.height - 1);
            unit.GiveOrder(ORDER_MOVE, gx, gy);
        }
    }
    return map;
}

/// Lends the unit step a world and gives the global back as it was, so that
/// the drawing benchmarks keep theirs.
class WorldOnLoan
{
public:
    explicit WorldOnLoan(CWorld& world) : saved(g_world) { g_world = &world; }
    ~WorldOnLoan() { g_world = saved; }
    WorldOnLoan(const WorldOnLoan&) = delete;
    WorldOnLoan& operator=(const WorldOnLoan&) = delete;

private:
    CWorld* saved;
};

int UnitsUnderWay(const CWorld& world)
{
    return int(std::count_if(world.units.begin(), world.units.end(),
                             [](const CUnit& unit) { return unit.typeIndex >= 0 && unit.order == ORDER_MOVE; }));
}

void BM_UnitStep(benchmark::State& state)
{
    auto map = MakeWalkers();
    const WorldOnLoan loan(map->world);
    for (auto _ : state) UnitStep();
    state.counters["units"] = double(map->world.units.size());
    state.counters["still_walking"] = UnitsUnderWay(map->world);
    state.counters["ns_per_unit"] =
        benchmark::Counter(double(state.iterations()) * double(map->world.units.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// The plain loop: every live record read and written once, in index order.
void BM_TouchUnitRecords(benchmark::State& state)
{
    auto map = MakeWalkers();
    std::vector<CUnit>& units = map->world.units;
    for (auto _ : state) {
        for (CUnit& unit : units) {
            if (unit.typeIndex >= 0) unit.offsetX = unit.offsetX + 1.0f;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_unit"] = benchmark::Counter(double(state.iterations()) * double(units.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// 200 tanks on the left of a wall with one gap, each sent to the mirror
/// tile on the right; the turns run until all are through or the limit.
void BM_JamThroughOnePass(benchmark::State& state)
{
    double worstMs = 0.0;
    double totalMs = 0.0;
    int turns = 0;
    int arrived = 0;
    for (auto _ : state) {
        TestWorld jam(std::vector<std::string>(kJamSize, std::string(kJamSize, '2')));  // class 2: factor 0.5
        CWorld& world = jam.world;
        CTileMap& tiles = *world.tileMap;
        const int wall = kJamSize / 2;
        for (int y = 0; y < kJamSize; ++y) {
            if (y != kJamSize / 2) tiles.CellAt(wall, y)->terrain = 9;
        }
        for (int i = 0; i < kJamTanks; ++i) world.SpawnUnit(0, wall - 4 - 2 * (i % 20), kJamSize / 2 - 20 + 2 * (i / 20));
        for (CUnit& unit : world.units) unit.GiveOrder(ORDER_MOVE, 2 * wall - unit.tileX, unit.tileY);
        const WorldOnLoan loan(world);
        for (turns = 0; turns < state.range(0) && UnitsUnderWay(world) > 0; ++turns) {
            const auto start = std::chrono::steady_clock::now();
            UnitStep();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
        }
        arrived = int(std::count_if(world.units.begin(), world.units.end(), [&](const CUnit& unit) {
            return unit.typeIndex >= 0 && unit.tileX > wall;
        }));
    }
    state.counters["turns"] = turns;
    state.counters["through"] = arrived;
    state.counters["worst_turn_ms"] = worstMs;
    state.counters["mean_turn_ms"] = turns ? totalMs / turns : 0.0;
    if (worstMs >= kFrameSlotMs) state.SetLabel("worst turn longer than a frame slot");
}

}  // namespace

BENCHMARK(BM_UnitStep)->Iterations(kWalkTurns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchUnitRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JamThroughOnePass)->Arg(kJamShortRun)->Arg(kJamFullRun)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
