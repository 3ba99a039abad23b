// The goals of a group move: the nearest member on the goal, the others on
// distinct free tiles around it that their type may stand on, in the
// stated order; and a group of five that walks there arrives and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "support/TestWorld.h"
#include "units/GroupGoals.h"
#include "units/Orders.h"

namespace {

std::vector<std::pair<int, int>> Pairs(const std::vector<TileXY>& tiles)
{
    std::vector<std::pair<int, int>> pairs;
    for (const TileXY& tile : tiles) pairs.emplace_back(tile.x, tile.y);
    return pairs;
}

TEST(GroupGoalsTest, NearestTakesTheGoalAndTheOthersTheTilesAroundItInOrder)
{
    TestWorld test({"000000000", "000000000", "000000000", "000000000", "000000000"});
    CWorld& world = test.world;
    // Spawned far to near, so that the order of the list is not the order of turns.
    const int far = world.SpawnUnit(0, 8, 4);
    const int middle = world.SpawnUnit(0, 8, 2);
    const int nearTie = world.SpawnUnit(0, 6, 1);
    const int near = world.SpawnUnit(0, 6, 3);  // same distance as nearTie, higher index

    const std::vector<int> members{far, middle, nearTie, near};
    const std::vector<TileXY> goals = AssignGroupGoals(world, members, 4, 2);
    // In line: nearTie (2 steps, distance 5, index 2) takes the goal, then
    // near (2 steps, distance 5, index 3), middle (4 steps, distance 16)
    // and far (4 steps, distance 20) take ring one by distance, then row,
    // then column: (4,1), (3,2), (5,2), (4,3).
    EXPECT_EQ(Pairs(goals), (std::vector<std::pair<int, int>>{{5, 2}, {3, 2}, {4, 2}, {4, 1}}));
}

TEST(GroupGoalsTest, SkipsClosedGroundStrangersAndTilesBeyondAWall)
{
    // Column 3 is a wall (class 9): the flood does not cross it, so the
    // tiles right of it come last even though they are near the goal.
    TestWorld test({"00090", "00090", "00090"});
    CWorld& world = test.world;
    const int stranger = world.SpawnUnit(0, 1, 0);
    std::vector<int> members;
    for (int y = 0; y < 3; ++y) members.push_back(world.SpawnUnit(0, 4, y));
    members.push_back(world.SpawnUnit(0, 0, 2));

    const std::vector<TileXY> goals = AssignGroupGoals(world, members, 2, 1);
    std::set<std::pair<int, int>> distinct;
    for (const TileXY& goal : goals) {
        EXPECT_NE(world.tileMap->CellAt(goal.x, goal.y)->terrain, 9) << goal.x << "," << goal.y;
        EXPECT_FALSE(goal.x == 1 && goal.y == 0) << "the stranger's tile was given";
        EXPECT_LT(goal.x, 3) << "a tile beyond the wall was given";
        distinct.insert({goal.x, goal.y});
    }
    EXPECT_EQ(distinct.size(), goals.size());
    EXPECT_EQ(world.tileMap->CellAt(1, 0)->occupant, stranger);
}

TEST(GroupGoalsTest, OneUnitOrATypeWithNowhereToStandGetsTheGoalItself)
{
    // The boat's type stands on class 5 only; the land has none of it.
    TestWorld test({"0000", "0000"});
    CWorld& world = test.world;
    const int boatType = AddType(world, {kImpassable, kImpassable, kImpassable, kImpassable, kImpassable, 1.0f});
    const int tank = world.SpawnUnit(0, 0, 0);
    world.tileMap->CellAt(3, 1)->terrain = 5;
    const int boat = world.SpawnUnit(boatType, 3, 1);
    world.tileMap->CellAt(3, 1)->terrain = 0;

    EXPECT_EQ(Pairs(AssignGroupGoals(world, std::vector<int>{tank}, 2, 0)),
              (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(Pairs(AssignGroupGoals(world, std::vector<int>{tank, boat}, 2, 0)),
              (std::vector<std::pair<int, int>>{{2, 0}, {2, 0}}));
    // A goal outside the map is handed on as it is, for the order to refuse.
    EXPECT_EQ(Pairs(AssignGroupGoals(world, std::vector<int>{tank, boat}, 9, 9)),
              (std::vector<std::pair<int, int>>{{9, 9}, {9, 9}}));
}

TEST(GroupGoalsTest, FiveTanksSentToOneTileAllArriveOnDistinctTilesAndStop)
{
    TestWorld test({"0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000"});
    CWorld& world = test.world;
    std::vector<int> members;
    for (int x = 0; x < 5; ++x) members.push_back(world.SpawnUnit(0, x, 0));

    const std::vector<TileXY> goals = AssignGroupGoals(world, members, 7, 4);
    for (std::size_t i = 0; i < members.size(); ++i) {
        world.GetUnit(members[i])->GiveOrder(ORDER_MOVE, goals[i].x, goals[i].y);
    }
    int turns = 0;
    auto moving = [&world, &members] {
        return std::any_of(members.begin(), members.end(),
                           [&world](int index) { return world.GetUnit(index)->order != ORDER_NONE; });
    };
    for (; turns < 2000 && moving(); ++turns) {
        for (const int index : members) world.GetUnit(index)->Update();
    }
    EXPECT_FALSE(moving()) << "still under orders after " << turns << " turns";
    std::set<std::pair<int, int>> standing;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const CUnit& unit = *world.GetUnit(members[i]);
        EXPECT_EQ(unit.tileX, goals[i].x);
        EXPECT_EQ(unit.tileY, goals[i].y);
        EXPECT_LE(std::max(std::abs(unit.tileX - 7), std::abs(unit.tileY - 4)), 1) << "not beside the goal";
        standing.insert({unit.tileX, unit.tileY});
    }
    EXPECT_EQ(standing.size(), members.size());
}

}  // namespace
