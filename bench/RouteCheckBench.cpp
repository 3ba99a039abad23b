// The optimised search beside the plain restatement of its rules, route for
// route on a few thousand random queries over small maps of every kind of
// benchmark map, half of them in avoiding mode among other units, and on
// the full-size maps from corner to corner and between random tiles. Not a timing: it runs
// once and fails when one route, result or blocked-cell list differs.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchMaps.h"
#include "support/ReferenceSearch.h"

namespace {

constexpr int kCheckSize = 48;
constexpr int kQueriesPerMap = 600;
constexpr int kOtherUnits = 40;
constexpr int kFullSizeQueries = 4;

/// True when the search and the plain one agree on result, route and list.
bool SameRoute(CUnit& unit, const RouteQuery& q)
{
    CUnit reference = unit;
    std::vector<std::int8_t> expected;
    const bool expectFound = ReferenceSearch(reference, q.goalX, q.goalY, expected);
    const bool found = unit.FindPath(q.goalX, q.goalY, q.startX, q.startY);
    return found == expectFound && unit.blockedCells == reference.blockedCells && (!found || unit.path == expected);
}

void BM_RoutesMatchPlainSearch(benchmark::State& state)
{
    int queries = 0;
    int found = 0;
    for (auto _ : state) {
        for (int kind = 0; kind < BenchMap::kKindCount; ++kind) {
            auto map = MakeBenchMap(kind, kCheckSize, kCheckSize, 100 + unsigned(kind));
            std::mt19937 random{unsigned(kind)};
            const auto pairs = RandomQueries(*map, kQueriesPerMap, 200 + unsigned(kind));
            // Other units stand about, so that avoiding mode has something to avoid.
            for (const RouteQuery& q : RandomQueries(*map, kOtherUnits, 300 + unsigned(kind))) {
                map->world.SpawnUnit(0, q.startX, q.startY);
            }
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const RouteQuery& q = pairs[i];
                if (map->world.tileMap->CellAt(q.startX, q.startY)->occupant >= 0) continue;
                CUnit& unit = PlaceUnit(*map, q);
                if (i % 2 == 1) unit.blockedCells = {{int(random() % kCheckSize), int(random() % kCheckSize)}};
                ++queries;
                if (!SameRoute(unit, q)) {
                    state.SkipWithError("a route differs from the plain search's");
                    return;
                }
                found += unit.pathPos == 0 ? 1 : 0;
            }
        }
        for (int kind = 0; kind < BenchMap::kKindCount; ++kind) {
            BenchMap& map = GetBenchMap(kind);
            auto full = RandomQueries(map, kFullSizeQueries, 400 + unsigned(kind));
            full.push_back(CornerQuery(map));
            for (const RouteQuery& q : full) {
                ++queries;
                if (!SameRoute(PlaceUnit(map, q), q)) {
                    state.SkipWithError("a route on a full-size map differs from the plain search's");
                    return;
                }
                found += map.world.units[0].pathPos == 0 ? 1 : 0;
            }
        }
    }
    state.counters["queries"] = queries;
    state.counters["routes"] = found;
}

}  // namespace

BENCHMARK(BM_RoutesMatchPlainSearch)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
