// Group moves under way: a member that waits behind friends standing still
// on their tiles is sent, after its patience, to the nearest tile it can
// still reach, and stops there; members leave the move with a new order or
// when they leave the world; one unit's move keeps no group move.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"
#include "units/GroupMoves.h"
#include "units/Orders.h"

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
