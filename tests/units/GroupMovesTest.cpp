// Group moves under way: the members' routes are planned a few a turn, in
// the line-up, and they all arrive; a member that waits behind friends
// standing still on their tiles is sent, after its patience, to the nearest
// tile it can still reach, and stops there; members leave the move with a
// new order or when they leave the world; one unit's move keeps no group
// move.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/TestWorld.h"
#include "units/GroupMoves.h"
#include "units/Orders.h"
#include "units/Unit.h"

namespace {

/// A 5 x 5 field with eight tanks on the tiles around (2, 2) and a ninth
/// in the corner: all nine sent to (2, 2) together. The eight stay where
/// they are, inside the block; the ninth is given (2, 2), which they wall in.
class WalledInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int y = 1; y <= 3; ++y) {
            for (int x = 1; x <= 3; ++x) {
                if (x != 2 || y != 2) group.push_back(test.world.SpawnUnit(0, x, y));
            }
        }
        walker = test.world.SpawnUnit(0, 0, 0);
        group.push_back(walker);
        StartGroupMove(test.world, group, 2, 2);
        // The eight that stay plan no route, so the walker's is planned in
        // this first step too, within the turn's searches.
        GroupMoveStep(test.world);
    }

    void Turns(int count, bool withGroupStep)
    {
        for (int turn = 0; turn < count; ++turn) {
            for (const int index : group) test.world.GetUnit(index)->Update();
            if (withGroupStep) GroupMoveStep(test.world);
        }
    }

    TestWorld test{{"00000", "00000", "00000", "00000", "00000"}};
    std::vector<int> group;
    int walker = -1;
};

TEST_F(WalledInTest, WithoutTheGroupStepTheWalledInMemberWaitsForEver)
{
    for (const int index : group) {
        const CUnit& unit = *test.world.GetUnit(index);
        if (index == walker) continue;
        EXPECT_EQ(unit.goalX, unit.tileX) << "unit " << index << " inside the block does not stay";
        EXPECT_EQ(unit.goalY, unit.tileY) << "unit " << index << " inside the block does not stay";
    }
    EXPECT_EQ(test.world.GetUnit(walker)->goalX, 2);
    EXPECT_EQ(test.world.GetUnit(walker)->goalY, 2);
    Turns(4 * kGroupPatienceTurns, false);
    EXPECT_EQ(test.world.GetUnit(walker)->order, ORDER_MOVE);
    EXPECT_EQ(test.OccupantAt(0, 0), walker);
}

TEST_F(WalledInTest, AfterItsPatienceItStopsOnTheNearestTileItReaches)
{
    Turns(kGroupPatienceTurns - 1, true);
    EXPECT_EQ(test.world.GetUnit(walker)->order, ORDER_MOVE) << "sent elsewhere before its patience ran out";
    // (2, 0), (0, 2), (4, 2) and (2, 4) lie nearest the goal; the top row comes first.
    Turns(4 * kGroupPatienceTurns, true);
    const CUnit& unit = *test.world.GetUnit(walker);
    EXPECT_EQ(unit.order, ORDER_NONE);
    EXPECT_EQ(unit.tileX, 2);
    EXPECT_EQ(unit.tileY, 0);
    EXPECT_TRUE(test.world.groupMoves.empty()) << "a move whose members all stopped is dropped";
    for (const int index : group) EXPECT_EQ(test.world.GetUnit(index)->order, ORDER_NONE) << "unit " << index;
}

TEST_F(WalledInTest, ANewOrderOrLeavingTheWorldTakesAUnitOutOfTheMove)
{
    ASSERT_EQ(test.world.groupMoves.size(), 1u);
    ASSERT_EQ(test.world.groupMoves[0].members, std::vector<std::int32_t>(group.begin(), group.end()));
    LeaveGroupMoves(test.world, std::vector<int>{group[0]});
    test.world.RemoveUnit(walker);
    const std::vector<std::int32_t> left(group.begin() + 1, group.end() - 1);
    EXPECT_EQ(test.world.groupMoves[0].members, left);
    EXPECT_EQ(test.world.groupMoves[0].waited.size(), left.size());
    // The freed slot's new unit is no member.
    EXPECT_EQ(test.world.SpawnUnit(0, 0, 0), walker);
    EXPECT_EQ(test.world.groupMoves[0].members, left);
}

/// A 16 x 3 field with tanks on the top row, sent to the far bottom corner:
/// the one furthest right has the fewest steps to walk and lines up first.
struct FieldTest : ::testing::Test
{
    std::vector<int> Spawn(int count, int y)
    {
        std::vector<int> units;
        for (int x = 0; x < count; ++x) units.push_back(test.world.SpawnUnit(0, x, y));
        return units;
    }

    /// The units in the order their routes are still to be planned.
    std::vector<int> Queued(std::size_t move) const
    {
        std::vector<int> units;
        for (const QueuedMember& queued : test.world.groupMoves[move].queued) units.push_back(queued.unit);
        return units;
    }

    TestWorld test{{"0000000000000000", "0000000000000000", "0000000000000000"}};
};

TEST_F(FieldTest, RoutesArePlannedAFewATurnInTheLineUpAndAllArrive)
{
    static_assert(kGroupPlansPerTurn == 5, "the fixture plans its seven tanks over two turns");
    const std::vector<int> group = Spawn(7, 0);
    // A member walking elsewhere stops too until its route is planned.
    test.world.GetUnit(group[0])->GiveOrder(ORDER_MOVE, 0, 2);
    StartGroupMove(test.world, group, 15, 2);
    ASSERT_EQ(test.world.groupMoves.size(), 1u);
    EXPECT_EQ(Queued(0), (std::vector<int>{group[6], group[5], group[4], group[3], group[2], group[1], group[0]}));
    for (const int index : group) EXPECT_EQ(test.world.GetUnit(index)->order, ORDER_NONE) << "unit " << index;

    std::vector<QueuedMember> given = test.world.groupMoves[0].queued;
    GroupMoveStep(test.world);
    EXPECT_EQ(Queued(0), (std::vector<int>{group[1], group[0]}));
    EXPECT_EQ(test.world.groupMoves[0].members, (std::vector<std::int32_t>{group[2], group[3], group[4], group[5], group[6]}));
    for (const QueuedMember& queued : given) {
        const CUnit& unit = *test.world.GetUnit(queued.unit);
        const bool planned = queued.unit >= group[2];
        EXPECT_EQ(unit.order, planned ? ORDER_MOVE : ORDER_NONE) << "unit " << queued.unit;
        if (planned) {
            EXPECT_EQ(TileXY(unit.goalX, unit.goalY), TileXY(queued.goalX, queued.goalY)) << "unit " << queued.unit;
        }
    }
    for (const int index : group) test.world.GetUnit(index)->Update();
    GroupMoveStep(test.world);
    EXPECT_TRUE(test.world.groupMoves[0].queued.empty());
    EXPECT_EQ(test.world.GetUnit(group[0])->order, ORDER_MOVE);

    for (int turn = 0; turn < 3000 && !test.world.groupMoves.empty(); ++turn) {
        for (const int index : group) test.world.GetUnit(index)->Update();
        GroupMoveStep(test.world);
    }
    EXPECT_TRUE(test.world.groupMoves.empty());
    for (const QueuedMember& queued : given) {
        const CUnit& unit = *test.world.GetUnit(queued.unit);
        EXPECT_EQ(unit.order, ORDER_NONE) << "unit " << queued.unit;
        EXPECT_EQ(TileXY(unit.tileX, unit.tileY), TileXY(queued.goalX, queued.goalY)) << "unit " << queued.unit;
    }
}

TEST_F(FieldTest, TheTurnsSearchesGoToTheOldestMoveFirst)
{
    const std::vector<int> first = Spawn(4, 0);
    const std::vector<int> second = Spawn(4, 1);
    StartGroupMove(test.world, first, 15, 0);
    StartGroupMove(test.world, second, 15, 2);
    GroupMoveStep(test.world);
    ASSERT_EQ(test.world.groupMoves.size(), 2u);
    EXPECT_TRUE(test.world.groupMoves[0].queued.empty());
    EXPECT_EQ(Queued(1), (std::vector<int>{second[2], second[1], second[0]}));
    EXPECT_EQ(test.world.groupMoves[1].members, std::vector<std::int32_t>{second[3]});
}

TEST_F(FieldTest, AQueuedMemberThatLeavesIsNotPlanned)
{
    const std::vector<int> group = Spawn(3, 0);
    StartGroupMove(test.world, group, 15, 2);
    test.world.GetUnit(group[2])->GiveOrder(ORDER_MOVE, 8, 1);
    LeaveGroupMoves(test.world, std::vector<int>{group[2]});
    test.world.RemoveUnit(group[1]);
    // The freed slot's new unit is no member either.
    ASSERT_EQ(test.world.SpawnUnit(0, 5, 1), group[1]);
    EXPECT_EQ(Queued(0), std::vector<int>{group[0]});
    GroupMoveStep(test.world);
    EXPECT_EQ(test.world.groupMoves[0].members, std::vector<std::int32_t>{group[0]});
    EXPECT_EQ(test.world.GetUnit(group[1])->order, ORDER_NONE);
    EXPECT_EQ(TileXY(test.world.GetUnit(group[2])->goalX, test.world.GetUnit(group[2])->goalY), TileXY(8, 1));
}

TEST(GroupMovesTest, OneUnitsMoveKeepsNoGroupMove)
{
    TestWorld test({"0000"});
    const int tank = test.world.SpawnUnit(0, 0, 0);
    StartGroupMove(test.world, std::vector<int>{tank}, 3, 0);
    EXPECT_EQ(test.world.GetUnit(tank)->order, ORDER_MOVE);
    EXPECT_EQ(test.world.GetUnit(tank)->goalX, 3);
    EXPECT_TRUE(test.world.groupMoves.empty());
}

}  // namespace
