// Route planning: CUnit::FindPath beside the peer (Boost's Dijkstra on a
// compressed sparse row graph of the same grid and edge costs) and beside
// the floor (initialising the search's arrays and reading the eight
// neighbours of every tile the search settles, with no queue at all).
// Every pairing is checked once, outside the timed loop, to agree on the
// cost of the start tile.
#include <benchmark/benchmark.h>

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths_no_color_map.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "BenchMaps.h"
#include "gfx/TileMap.h"
#include "support/ReferenceSearch.h"
#include "world/UnitType.h"

namespace {

/// Random queries asked in one timed iteration.
constexpr int kQueriesPerIteration = 8;
constexpr unsigned kQuerySeed = 7;

using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, float>;
using Vertex = Graph::vertex_descriptor;

/// The map as Boost's graph: an edge from every tile to each neighbour it
/// can step to, weighted with the step cost the search would pay from it.
struct PeerGraph
{
    explicit PeerGraph(BenchMap& map)
    {
        CTileMap& tiles = *map.world.tileMap;
        CUnit& unit = map.world.units[0];
        CUnitType& type = *map.world.unitTypes[0];
        width = tiles.width;
        std::vector<std::pair<Vertex, Vertex>> edges;
        std::vector<float> weights;
        for (int y = 0; y < tiles.height; ++y) {
            for (int x = 0; x < tiles.width; ++x) {
                for (int ny = y - 1; ny <= y + 1; ++ny) {
                    for (int nx = x - 1; nx <= x + 1; ++nx) {
                        if ((nx == x && ny == y) || !tiles.Contains(nx, ny)) continue;
                        const float cost = type.StepCost(x, y, nx, ny, &unit);
                        if (cost >= kImpassable) continue;
                        edges.emplace_back(Vertex(y * width + x), Vertex(ny * width + nx));
                        weights.push_back(cost);
                    }
                }
            }
        }
        const std::size_t tileCount = std::size_t(tiles.width) * std::size_t(tiles.height);
        graph = std::make_unique<Graph>(boost::edges_are_sorted, edges.begin(), edges.end(), weights.begin(),
                                        tileCount);
        distance.resize(tileCount);
        predecessor.resize(tileCount);
    }

    /// Thrown by the visitor to stop the search once the start is settled:
    /// Boost's Dijkstra has no other way out.
    struct Settled
    {
    };

    struct StopAtStart : boost::default_dijkstra_visitor
    {
        Vertex start;
        std::vector<Vertex>* order;  ///< settled tiles in order, when wanted
        void examine_vertex(Vertex u, const Graph&)
        {
            if (order) order->push_back(u);
            if (u == start) throw Settled{};
        }
    };

    /// Searches from the goal until the start is settled; the start's cost.
    float Search(const RouteQuery& q, std::vector<Vertex>* order = nullptr)
    {
        const Vertex start = Vertex(q.startY * width + q.startX);
        const Vertex goal = Vertex(q.goalY * width + q.goalX);
        try {
            boost::dijkstra_shortest_paths_no_color_map(
                *graph, goal, predecessor.data(), distance.data(), boost::get(boost::edge_bundle, *graph),
                boost::get(boost::vertex_index, *graph), std::less<float>(), boost::closed_plus<float>(),
                std::numeric_limits<float>::max(), 0.0f, StopAtStart{{}, start, order});
        } catch (const Settled&) {
        }
        return distance[start];
    }

    int width = 0;
    std::unique_ptr<Graph> graph;
    std::vector<float> distance;
    std::vector<Vertex> predecessor;
};

PeerGraph& GetPeer(int kind)
{
    static std::unique_ptr<PeerGraph> peers[BenchMap::kKindCount];
    if (!peers[kind]) peers[kind] = std::make_unique<PeerGraph>(GetBenchMap(kind));
    return *peers[kind];
}

std::vector<RouteQuery> Queries(int kind, bool corner)
{
    const BenchMap& map = GetBenchMap(kind);
    if (corner) return {CornerQuery(map)};
    return RandomQueries(map, kQueriesPerIteration, kQuerySeed + unsigned(kind));
}

bool Plan(BenchMap& map, const RouteQuery& q)
{
    CUnit& unit = PlaceUnit(map, q);
    return unit.FindPath(q.goalX, q.goalY, q.startX, q.startY);
}

/// Both searches reach the start at the same cost, for every query.
bool SameCosts(int kind, const std::vector<RouteQuery>& queries, benchmark::State& state)
{
    BenchMap& map = GetBenchMap(kind);
    for (const RouteQuery& q : queries) {
        const float peer = GetPeer(kind).Search(q);
        const bool found = Plan(map, q);
        const bool peerFound = peer < kImpassable;
        if (found != peerFound || (found && RouteCost(map.world.units[0], map.world.units[0].path) != peer)) {
            state.SkipWithError("FindPath and Boost's Dijkstra disagree on the start's cost");
            return false;
        }
    }
    return true;
}

void BM_FindPath(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const auto queries = Queries(kind, state.range(1) != 0);
    if (!SameCosts(kind, queries, state)) return;
    BenchMap& map = GetBenchMap(kind);
    for (auto _ : state) {
        for (const RouteQuery& q : queries) benchmark::DoNotOptimize(Plan(map, q));
    }
    state.SetLabel(map.name);
}

void BM_BoostDijkstra(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const auto queries = Queries(kind, state.range(1) != 0);
    if (!SameCosts(kind, queries, state)) return;
    PeerGraph& peer = GetPeer(kind);
    for (auto _ : state) {
        for (const RouteQuery& q : queries) benchmark::DoNotOptimize(peer.Search(q));
    }
    state.SetLabel(GetBenchMap(kind).name);
}

/// The floor of one search: its 6 bytes a tile (with a one-tile border)
/// allocated and made ready the cheapest way a search can: the border
/// marked and each cell's terrain read once, in order; then every tile the
/// search settles visited once, in settling order, reading the terrain, the
/// state and the cost of each of its eight neighbours. No queue, no step
/// cost, no route.
std::uint32_t FloorWalk(const CTileMap& tiles, const std::vector<Vertex>& settledOrder)
{
    const std::size_t w = std::size_t(tiles.width);
    const std::size_t h = std::size_t(tiles.height);
    const std::size_t pitch = w + 2;
    const std::size_t padded = pitch * (h + 2);
    std::unique_ptr<float[]> cost(new float[padded]);
    std::unique_ptr<std::uint8_t[]> state(new std::uint8_t[padded]);
    std::unique_ptr<std::uint8_t[]> terrain(new std::uint8_t[padded]);
    std::fill_n(state.get(), padded, std::uint8_t(1));
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            state[(y + 1) * pitch + x + 1] = 0;
            terrain[(y + 1) * pitch + x + 1] = std::uint8_t(tiles.cells[y * w + x].terrain);
        }
    }
    const std::ptrdiff_t p = std::ptrdiff_t(pitch);
    const std::ptrdiff_t offsets[8] = {-p - 1, -p, -p + 1, -1, 1, p - 1, p, p + 1};
    std::uint32_t sink = 0;
    for (Vertex v : settledOrder) {
        const std::size_t i = (v / w + 1) * pitch + v % w + 1;
        state[i] = 1;
        cost[i] = 1.0f;
        for (std::ptrdiff_t o : offsets) {
            const std::size_t n = std::size_t(std::ptrdiff_t(i) + o);
            sink += state[n] + terrain[n] + (state[n] ? 0u : std::uint32_t(cost[n]));
        }
    }
    return sink;
}

void BM_Floor(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const auto queries = Queries(kind, state.range(1) != 0);
    const BenchMap& map = GetBenchMap(kind);
    std::vector<std::vector<Vertex>> orders(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) GetPeer(kind).Search(queries[i], &orders[i]);
    for (auto _ : state) {
        for (const auto& order : orders) benchmark::DoNotOptimize(FloorWalk(*map.world.tileMap, order));
    }
    state.SetLabel(map.name);
}

void RouteArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"map", "corner"});
    for (int kind = 0; kind < BenchMap::kKindCount; ++kind) {
        b->Args({kind, 1});
        b->Args({kind, 0});
    }
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_FindPath)->Apply(RouteArgs);
BENCHMARK(BM_BoostDijkstra)->Apply(RouteArgs);
BENCHMARK(BM_Floor)->Apply(RouteArgs);
