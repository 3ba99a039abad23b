// What one search allocates, counted by the benchmark program's operator
// new: its arrays of 6 bytes a tile with a one-tile border, and its open
// list; and that nothing of it is left once it returns.
#include <benchmark/benchmark.h>

#include "BenchMaps.h"
#include "CountingAllocator.h"
#include "gfx/TileMap.h"

namespace {

constexpr std::size_t kBytesPerTile = 6;

void BM_SearchAllocations(benchmark::State& state)
{
    BenchMap& map = GetBenchMap(int(state.range(0)));
    const RouteQuery q = CornerQuery(map);
    const CTileMap& tiles = *map.world.tileMap;
    const std::size_t arrays = kBytesPerTile * (std::size_t(tiles.width) + 2) * (std::size_t(tiles.height) + 2);
    CUnit& unit = PlaceUnit(map, q);
    // The route itself is the unit's, not the search's: room for it is made
    // first, so that the counts hold only what the search allocates.
    unit.path.reserve(std::size_t(tiles.width) * std::size_t(tiles.height));
    AllocationCounts counts{};
    for (auto _ : state) {
        unit.path.clear();
        ResetAllocationCounts();
        benchmark::DoNotOptimize(unit.FindPath(q.goalX, q.goalY, q.startX, q.startY));
        counts = ReadAllocationCounts();
    }
    state.counters["tiles"] = double(std::size_t(tiles.width) * std::size_t(tiles.height));
    state.counters["array_bytes"] = double(arrays);
    state.counters["peak_bytes"] = double(counts.peak);
    state.counters["open_list_bytes"] = double(counts.peak > arrays ? counts.peak - arrays : 0);
    state.counters["allocations"] = double(counts.calls);
    state.counters["left_after"] = double(counts.live);
    state.SetLabel(map.name);
    if (counts.live != 0) state.SkipWithError("the search left memory allocated");
    // The three arrays are the largest blocks; the open list is a vector
    // whose largest block is below the arrays' total.
    if (counts.largest > arrays) state.SkipWithError("a block larger than the search's arrays");
}

}  // namespace

BENCHMARK(BM_SearchAllocations)->DenseRange(0, BenchMap::kKindCount - 1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
