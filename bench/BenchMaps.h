// The maps the benchmarks plan routes on, built in code from a seed, and
// the queries asked on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "units/Unit.h"
#include "world/World.h"

/// One map of the route benchmarks: a world with one unit type and the
/// planning unit standing on a start tile.
struct BenchMap
{
    /// Every map the route benchmarks use, in the order they are reported.
    enum Kind { kOpen256, kOpen1024, kRandom512, kMaze512, kMixed512, kKindCount };

    std::string name;  ///< as reported
    CWorld world;      ///< the map and the unit type; unit 0 plans
};

/// A start and a goal tile of one query.
struct RouteQuery
{
    int startX, startY, goalX, goalY;
};

/// The map of a kind, built once and kept for the whole run.
BenchMap& GetBenchMap(int kind);
/// A new map of the kind at another size, for the cross-check.
std::unique_ptr<BenchMap> MakeBenchMap(int kind, int width, int height, unsigned seed);

/// From the top-left corner to the bottom-right one.
RouteQuery CornerQuery(const BenchMap& map);
/// count queries between passable tiles, fixed by seed.
std::vector<RouteQuery> RandomQueries(const BenchMap& map, int count, unsigned seed);

/// Moves unit 0 to the query's start, ready to plan.
CUnit& PlaceUnit(BenchMap& map, const RouteQuery& query);
