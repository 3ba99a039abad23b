// A short game in code: a tank crosses a small map around a lake, then a
// unit of another type walks up to it and destroys it.
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "units/Orders.h"

namespace {

/// One turn of the main loop's unit step: every live unit, reading the
/// table size afresh before every index.
void Turn(CWorld& world)
{
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        if (CUnit* unit = world.GetUnit(int(i))) unit->Update();
    }
}

TEST(ScenarioTest, TankCrossesTheMapAndIsDestroyedByAnotherUnit)
{
    CWorld world;
    SetTerrain(world, {"00000000", "00999000", "00999000", "00000000"});
    const int tankType = AddType(world, {1.0f}, 1.5f, 10);
    const int hunterType = AddType(world, {0.5f}, 1.5f, 20);

    const int tank = world.SpawnUnit(tankType, 0, 1);
    ASSERT_EQ(tank, 0);
    ASSERT_EQ(world.SpawnUnit(tankType, 0, 1), -1);  // its tile is taken
    world.GetUnit(tank)->GiveOrder(ORDER_MOVE, 7, 2);
    ASSERT_EQ(world.GetUnit(tank)->order, ORDER_MOVE);
    int turns = 0;
    for (; turns < 1000 && world.GetUnit(tank)->order != ORDER_NONE; ++turns) {
        Turn(world);
        const CUnit& unit = *world.GetUnit(tank);
        ASSERT_NE(world.tileMap->CellAt(unit.tileX, unit.tileY)->terrain, 9);
    }
    EXPECT_LT(turns, 1000);
    EXPECT_EQ(world.GetUnit(tank)->tileX, 7);
    EXPECT_EQ(world.GetUnit(tank)->tileY, 2);
    EXPECT_EQ(world.tileMap->CellAt(7, 2)->occupant, tank);
    EXPECT_EQ(world.tileMap->CellAt(0, 1)->occupant, -1);

    const int hunter = world.SpawnUnit(hunterType, 0, 0);
    ASSERT_EQ(hunter, 1);
    int orders = 0;
    for (; orders < 5 && world.GetUnit(tank); ++orders) {
        world.GetUnit(hunter)->GiveOrder(ORDER_ATTACK, 7, 2);
        ASSERT_EQ(world.GetUnit(hunter)->order, ORDER_ATTACK);
        for (int turn = 0; turn < 1000 && world.GetUnit(hunter)->order != ORDER_NONE; ++turn) Turn(world);
    }
    EXPECT_EQ(orders, 2);
    EXPECT_EQ(world.GetUnit(tank), nullptr);
    EXPECT_EQ(world.tileMap->CellAt(7, 2)->occupant, -1);
    EXPECT_EQ(world.freeSlots, std::deque<int>{tank});
    EXPECT_LT(world.GetUnit(hunter)->DistanceTo(tank), 0.0);
    // The freed slot takes the next unit.
    EXPECT_EQ(world.SpawnUnit(tankType, 7, 2), tank);
}

}  // namespace
