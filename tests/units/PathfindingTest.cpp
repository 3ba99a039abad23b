// Route planning: the routes the backward search finds, tie for tie, its
// failures, avoiding mode, and a cross-check against a plain restatement of
// the same rules on many random small maps.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ReferenceSearch.h"
#include "support/TestWorld.h"
#include "units/Directions.h"
#include "units/PathHeap.h"

namespace {

/// A world from rows with one unit, unit 0, standing on the start tile.
struct RouteWorld : TestWorld
{
    RouteWorld(const std::vector<std::string>& rows, int startX, int startY) : TestWorld(rows)
    {
        EXPECT_EQ(world.SpawnUnit(0, startX, startY), 0);
    }

    CUnit& Unit() { return world.units[0]; }

    /// Plans from the unit's own tile, as every caller does.
    bool Find(int goalX, int goalY) { return Unit().FindPath(goalX, goalY, Unit().tileX, Unit().tileY); }
};

TEST(StepDirectionTest, OnlyTheSignsCount)
{
    const struct { int dx, dy, code; } cases[] = {
        {-1, 1, 0}, {0, 1, 1}, {1, 1, 2}, {1, 0, 3}, {1, -1, 4}, {0, -1, 5}, {-1, -1, 6}, {-1, 0, 7},
        {0, 0, 8}, {-7, 3, 0}, {5, 0, 3}, {9, -9, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(CUnit::StepDirection(c.dx, c.dy), c.code) << c.dx << "," << c.dy;
    for (int code = 0; code < 8; ++code) {
        EXPECT_EQ(CUnit::StepDirection(kDirections[code].dx, kDirections[code].dy), code);
    }
}

TEST(PathHeapTest, EqualCostsLeaveInTheOrderTheTieRulesGive)
{
    // Four records of equal cost: a record never rises past an equal parent,
    // and on a pop the right child moves up on equal costs.
    CPathHeap heap;
    for (int x = 0; x < 4; ++x) heap.Push({x, 0, 1.0f});
    std::vector<int> order;
    while (!heap.Empty()) order.push_back(heap.Pop().x);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
}

TEST(PathHeapTest, CheapestRecordComesOutFirst)
{
    CPathHeap heap;
    const float costs[] = {5.0f, 3.0f, 8.0f, 1.0f, 4.0f, 4.0f, 0.5f, 9.0f, 2.0f};
    for (int i = 0; i < 9; ++i) heap.Push({i, 0, costs[i]});
    float last = -1.0f;
    int popped = 0;
    while (!heap.Empty()) {
        const float cost = heap.Pop().cost;
        EXPECT_LE(last, cost);
        last = cost;
        ++popped;
    }
    EXPECT_EQ(popped, 9);
}

struct RouteCase
{
    const char* name;
    std::vector<std::string> rows;
    int startX, startY, goalX, goalY;
    std::vector<std::int8_t> route;
};

TEST(FindPathTest, RoutesOfSmallMapsFollowTheTieRules)
{
    // Worked by hand from the search's rules. '9' is impassable, '1' costs
    // 2 and '2' costs 0.5.
    const RouteCase cases[] = {
        {"straight line", {"0000"}, 0, 0, 3, 0, {3, 3, 3}},
        {"straight back", {"0000"}, 3, 0, 0, 0, {7, 7, 7}},
        {"diagonal", {"000", "000", "000"}, 2, 0, 0, 2, {0, 0}},
        // Two routes of cost 4.828427. The straight neighbour of the goal
        // (cost 2) reaches the start first, and 2 + 2.828427 rounds up to
        // 4.8284273 in float; the diagonal neighbour's exact sum 4.8284271,
        // compared before rounding, is lower and takes the start over.
        {"knight move across", {"000", "000"}, 0, 0, 2, 1, {3, 2}},
        {"knight move down", {"00", "00", "00"}, 0, 0, 1, 2, {1, 2}},
        // Around a wall both ways cost the same; the heap's order settles
        // the right-hand side first.
        {"around a block", {"000", "090", "000"}, 1, 0, 1, 2, {2, 0}},
        {"dear terrain avoided", {"000", "010", "111"}, 0, 1, 2, 1, {4, 2}},
        {"cheap terrain sought", {"000", "020", "010"}, 0, 2, 2, 2, {4, 2}},
        {"corridor", {"0999", "0999", "0000"}, 0, 0, 3, 2, {1, 2, 3, 3}},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        RouteWorld map(c.rows, c.startX, c.startY);
        ASSERT_TRUE(map.Find(c.goalX, c.goalY));
        EXPECT_EQ(map.Unit().path, c.route);
        EXPECT_EQ(map.Unit().pathPos, 0);
    }
}

TEST(FindPathTest, ThreeAcrossOneDownTakesOneDiagonalAndTwoStraightSteps)
{
    RouteWorld map({"0000", "0000"}, 0, 0);
    ASSERT_TRUE(map.Find(3, 1));
    ASSERT_EQ(map.Unit().path.size(), 3u);
    const float cost = RouteCost(map.Unit(), map.Unit().path);
    EXPECT_NEAR(cost, 6.828427, 1e-6);
    EXPECT_LT(cost, 8.0f);
}

TEST(FindPathTest, StartOnTheGoalGivesAnEmptyRoute)
{
    RouteWorld map({"000", "090"}, 1, 1);  // even on terrain it cannot enter
    EXPECT_TRUE(map.Find(1, 1));
    EXPECT_TRUE(map.Unit().path.empty());
    EXPECT_EQ(map.Unit().pathPos, 0);
}

TEST(FindPathTest, FailureLeavesTheRouteAloneButSetsTheGoal)
{
    const struct { const char* name; std::vector<std::string> rows; int goalX, goalY; } cases[] = {
        {"impassable goal", {"000", "009"}, 2, 1},
        {"walled-off start", {"090", "990", "000"}, 2, 2},
        {"goal outside the map", {"000"}, 3, 0},
        {"negative goal", {"000"}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteWorld map(c.rows, 0, 0);
        EXPECT_FALSE(map.Find(c.goalX, c.goalY));
        EXPECT_TRUE(map.Unit().path.empty());
        EXPECT_EQ(map.Unit().pathPos, -1);
        EXPECT_EQ(map.Unit().goalX, c.goalX);
        EXPECT_EQ(map.Unit().goalY, c.goalY);
    }
}

TEST(FindPathTest, MapsTheSearchCannotHoldFailSafely)
{
    RouteWorld map({"00"}, 0, 0);
    CUnit& unit = map.Unit();
    CTileMap& tiles = *map.world.tileMap;
    // A map without cells.
    tiles.cells.reset();
    EXPECT_FALSE(unit.FindPath(1, 0, 0, 0));
    // A grid whose per-search arrays would not fit in memory: width x height
    // x 6 bytes does not fit in a size_t. No cell is read.
    tiles.cells = std::make_unique<MapCell[]>(2);
    tiles.width = std::numeric_limits<std::int32_t>::max();
    tiles.height = std::numeric_limits<std::int32_t>::max();
    EXPECT_FALSE(unit.FindPath(1, 0, 0, 0));
    EXPECT_TRUE(unit.path.empty());
    EXPECT_EQ(unit.pathPos, -1);
    // A unit whose type is gone.
    tiles.width = 2;
    tiles.height = 1;
    unit.typeIndex = 4;
    EXPECT_FALSE(unit.FindPath(1, 0, 0, 0));
}

TEST(FindPathTest, AvoidingModeWithAnOccupiedGoalFailsAndListsTheGoal)
{
    RouteWorld map({"00000", "00000"}, 0, 0);
    ASSERT_EQ(map.world.SpawnUnit(0, 4, 1), 1);
    map.Unit().blockedCells = {{2, 0}};
    EXPECT_FALSE(map.Find(4, 1));
    EXPECT_EQ(map.Unit().blockedCells, (std::vector<TileXY>{{2, 0}, {4, 1}}));
    // Outside avoiding mode the same goal has a route.
    map.Unit().blockedCells.clear();
    EXPECT_TRUE(map.Find(4, 1));
}

TEST(FindPathTest, AvoidingModeRoutesAroundUnitsAndListsTheStartItExpandsLast)
{
    RouteWorld map({"0000", "0000", "0000"}, 1, 1);
    ASSERT_EQ(map.world.SpawnUnit(0, 2, 1), 1);
    ASSERT_TRUE(map.Find(3, 1));
    EXPECT_EQ(map.Unit().path, (std::vector<std::int8_t>{3, 3}));  // units do not count yet

    map.Unit().path.clear();
    map.Unit().blockedCells = {{2, 1}};
    ASSERT_TRUE(map.Find(3, 1));
    ASSERT_EQ(map.Unit().path.size(), 2u);
    EXPECT_NE(map.Unit().path[0], 3);
    // The start was expanded while the column behind it was unsettled, so
    // the unit's own tile is listed as well.
    EXPECT_EQ(map.Unit().blockedCells, (std::vector<TileXY>{{2, 1}, {1, 1}}));
}

/// A unit type that records every step cost asked for.
class RecordingType : public CUnitType
{
public:
    float StepCost(int fromX, int fromY, int toX, int toY, CUnit* unit) override
    {
        asked.push_back({fromX, fromY});
        asked.push_back({toX, toY});
        return CUnitType::StepCost(fromX, fromY, toX, toY, unit);
    }

    std::vector<TileXY> asked;  ///< from, to, from, to, ...
};

TEST(FindPathTest, NeighboursAreVisitedRowByRowWithinTheMap)
{
    TestWorld map({"000", "000", "000"});
    auto* type = new RecordingType;
    type->terraincost[0] = 1.0f;
    delete map.world.unitTypes[0];
    map.world.unitTypes[0] = type;
    ASSERT_EQ(map.world.SpawnUnit(0, 0, 0), 0);
    CUnit& unit = map.world.units[0];

    // The goal's expansion: top row left to right, then the middle row
    // without the goal itself, then the bottom row.
    unit.FindPath(1, 1, 0, 0);
    const std::vector<TileXY> centre = {{1, 1}, {0, 0}, {1, 1}, {1, 0}, {1, 1}, {2, 0}, {1, 1}, {0, 1},
                                        {1, 1}, {2, 1}, {1, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 1}, {2, 2}};
    ASSERT_GE(type->asked.size(), centre.size());
    EXPECT_EQ(std::vector<TileXY>(type->asked.begin(), type->asked.begin() + std::ptrdiff_t(centre.size())), centre);

    // A corner goal has three neighbours.
    type->asked.clear();
    unit.FindPath(2, 2, 0, 0);
    const std::vector<TileXY> corner = {{2, 2}, {1, 1}, {2, 2}, {2, 1}, {2, 2}, {1, 2}};
    ASSERT_GE(type->asked.size(), corner.size());
    EXPECT_EQ(std::vector<TileXY>(type->asked.begin(), type->asked.begin() + 6), corner);
    for (const TileXY& tile : type->asked) EXPECT_TRUE(map.world.tileMap->Contains(tile.x, tile.y));
}

// ---- The cross-check ----------------------------------------------------

/// The cheapest cost from the goal to every tile, by relaxing every step
/// until nothing changes; no open list at all.
std::vector<float> CheapestCosts(CUnit unit, int goalX, int goalY)
{
    const CTileMap& map = *unit.world->tileMap;
    CUnitType& type = *unit.world->unitTypes[std::size_t(unit.typeIndex)];
    const int w = map.width;
    std::vector<float> cost(std::size_t(w * map.height), 99999.0f);
    cost[std::size_t(goalY * w + goalX)] = 0.0f;
    for (bool changed = true; changed;) {
        changed = false;
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int step = 0; step < 8; ++step) {
                    const int nx = x + kDirections[step].dx;
                    const int ny = y + kDirections[step].dy;
                    if (!map.Contains(nx, ny)) continue;
                    // Compared after rounding, so that a sum that rounds back
                    // to the stored cost does not count as a change.
                    const float n = float(double(cost[std::size_t(y * w + x)]) + type.StepCost(x, y, nx, ny, &unit));
                    if (n < cost[std::size_t(ny * w + nx)]) {
                        cost[std::size_t(ny * w + nx)] = n;
                        changed = true;
                    }
                }
            }
        }
    }
    return cost;
}

TEST(FindPathTest, RandomMapsMatchThePlainRestatementTieForTie)
{
    std::mt19937 random(20261218);
    const char terrains[] = "0000012229";
    int routesFound = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int w = 1 + int(random() % 7);
        const int h = 1 + int(random() % 7);
        std::vector<std::string> rows(std::size_t(h), std::string(std::size_t(w), '0'));
        for (std::string& row : rows) {
            for (char& cell : row) cell = terrains[random() % 10];
        }
        const int startX = int(random() % unsigned(w)), startY = int(random() % unsigned(h));
        const int goalX = int(random() % unsigned(w)), goalY = int(random() % unsigned(h));
        RouteWorld map(rows, startX, startY);
        // Half the trials run in avoiding mode among a few other units.
        const bool avoiding = trial % 2 == 1;
        if (avoiding) {
            for (int i = 0; i < 3; ++i) map.world.SpawnUnit(0, int(random() % unsigned(w)), int(random() % unsigned(h)));
            map.Unit().blockedCells = {{0, 0}};
        }
        SCOPED_TRACE("trial " + std::to_string(trial));

        CUnit reference = map.Unit();
        std::vector<std::int8_t> expected;
        const bool expectFound = ReferenceSearch(reference, goalX, goalY, expected);
        const float cheapest = CheapestCosts(map.Unit(), goalX, goalY)[std::size_t(startY * w + startX)];

        const bool found = map.Find(goalX, goalY);
        ASSERT_EQ(found, expectFound);
        EXPECT_EQ(map.Unit().blockedCells, reference.blockedCells);
        if (!found) {
            EXPECT_TRUE(map.Unit().path.empty());
            if (!avoiding) {
                EXPECT_GE(cheapest, 99999.0f);
            }
            continue;
        }
        ++routesFound;
        EXPECT_EQ(map.Unit().path, expected);
        if (!avoiding) {
            EXPECT_NEAR(RouteCost(map.Unit(), map.Unit().path), cheapest, 1e-3f);
        }
    }
    EXPECT_GT(routesFound, 100);
}

}  // namespace
