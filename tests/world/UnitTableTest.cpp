// The unit table: spawning into new and reused slots, removal, and how a
// free slot is told from a live one.
#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "units/Orders.h"

namespace {

class UnitTableTest : public ::testing::Test
{
protected:
    UnitTableTest() : map({"00000000", "00000000", "00000000"}) {}

    CWorld& World() { return map.world; }

    TestWorld map;
};

// The value SpawnUnit returns, the slot in the table, the unit's own index and the occupant stored
// in the tile are all the same number. Other code goes from a tile to its unit through it.
TEST_F(UnitTableTest, FirstSpawnsTakeSlotsZeroAndOneAndMarkTheirCells)
{
    EXPECT_EQ(World().SpawnUnit(0, 1, 1), 0);
    EXPECT_EQ(World().SpawnUnit(0, 2, 1), 1);
    ASSERT_EQ(World().units.size(), 2u);
    EXPECT_EQ(map.OccupantAt(1, 1), 0);
    EXPECT_EQ(map.OccupantAt(2, 1), 1);
    EXPECT_EQ(World().units[1].index, 1);
    EXPECT_EQ(World().units[1].tileX, 2);
    EXPECT_EQ(World().units[1].health, 10);
}

TEST_F(UnitTableTest, SpawnOntoOccupiedOrOutsideTileChangesNothing)
{
    ASSERT_EQ(World().SpawnUnit(0, 1, 1), 0);
    ASSERT_EQ(World().SpawnUnit(0, 2, 1), 1);
    // The two passes cover both sources of a slot. Without a free slot a refused spawn must not
    // leave the table longer; with slot 1 free it must not use that slot up.
    for (bool withFreeSlot : {false, true}) {
        SCOPED_TRACE(withFreeSlot ? "with a free slot" : "without a free slot");
        if (withFreeSlot) World().RemoveUnit(1);
        const std::size_t size = World().units.size();
        const std::deque<int> freeSlots = World().freeSlots;
        const struct { int x, y; } tiles[] = {{1, 1}, {-1, 0}, {8, 0}, {0, 3}, {0, -1}};
        for (const auto& tile : tiles) {
            EXPECT_EQ(World().SpawnUnit(0, tile.x, tile.y), -1) << tile.x << "," << tile.y;
        }
        EXPECT_EQ(World().units.size(), size);
        EXPECT_EQ(World().freeSlots, freeSlots);
        EXPECT_EQ(map.OccupantAt(1, 1), 0);
        EXPECT_EQ(map.OccupantAt(2, 1), withFreeSlot ? -1 : 1);
    }
}

TEST_F(UnitTableTest, SpawnOfATypeThatIsNotLoadedCreatesNothing)
{
    World().unitTypes.push_back(nullptr);  // type 1: an entry no file filled
    // -1 and 2 lie just outside the two type entries, and 1 is inside them but null, so a range
    // check alone would not be enough.
    for (int typeIndex : {-1, 1, 2, 1000}) EXPECT_EQ(World().SpawnUnit(typeIndex, 0, 0), -1) << typeIndex;
    EXPECT_TRUE(World().units.empty());
    EXPECT_EQ(map.OccupantAt(0, 0), -1);
}

TEST_F(UnitTableTest, MostRecentlyFreedSlotIsReusedFirstThenTheTableGrows)
{
    for (int i = 0; i < 6; ++i) ASSERT_EQ(World().SpawnUnit(0, i, 0), i);
    // Freed slots are taken back last in, first out: 2 and then 5 are freed, so 5 is reused before
    // 2. With both gone, the next spawn appends slot 6.
    World().RemoveUnit(2);
    World().RemoveUnit(5);
    EXPECT_EQ(World().SpawnUnit(0, 0, 1), 5);
    EXPECT_EQ(World().SpawnUnit(0, 1, 1), 2);
    EXPECT_EQ(World().SpawnUnit(0, 2, 1), 6);
    EXPECT_TRUE(World().freeSlots.empty());
}

TEST_F(UnitTableTest, RemovedUnitFreesItsTileAndSlot)
{
    ASSERT_EQ(World().SpawnUnit(0, 3, 2), 0);
    EXPECT_TRUE(World().RemoveUnit(0));
    EXPECT_EQ(World().GetUnit(0), nullptr);
    // The record stays in the table and a type index of -1 marks it as free. Removing it from the
    // table instead would shift the later units, and the indices held by tiles and targets would
    // point to the wrong ones.
    EXPECT_EQ(World().units[0].typeIndex, -1);
    EXPECT_EQ(map.OccupantAt(3, 2), -1);
    EXPECT_EQ(World().freeSlots, std::deque<int>{0});
    // The freed tile takes a new unit straight away.
    EXPECT_EQ(World().SpawnUnit(0, 3, 2), 0);
}

TEST_F(UnitTableTest, ReusedSlotStartsAsANewUnit)
{
    ASSERT_EQ(World().SpawnUnit(0, 0, 0), 0);
    CUnit& old = World().units[0];
    // These fields are given values a new unit never starts with, so anything carried over into
    // the reused slot shows up below. A leftover path or target would belong to the unit that is
    // gone.
    old.health = 3;
    old.order = ORDER_MOVE;
    old.path = {3, 3};
    old.pathPos = 1;
    old.blockedCells = {{4, 4}};
    old.offsetX = 12.0f;
    old.direction = 2;
    old.targetUnit = 7;
    World().RemoveUnit(0);

    ASSERT_EQ(World().SpawnUnit(0, 6, 2), 0);
    const CUnit& unit = World().units[0];
    EXPECT_EQ(unit.index, 0);
    EXPECT_EQ(map.OccupantAt(6, 2), 0);
    EXPECT_EQ(map.OccupantAt(0, 0), -1);
    EXPECT_EQ(unit.health, 10);
    EXPECT_EQ(unit.order, ORDER_NONE);
    EXPECT_TRUE(unit.path.empty());
    EXPECT_EQ(unit.pathPos, -1);
    EXPECT_TRUE(unit.blockedCells.empty());
    EXPECT_EQ(unit.offsetX, 0.0f);
    EXPECT_EQ(unit.direction, 5);
    EXPECT_EQ(unit.targetUnit, -1);
    EXPECT_FALSE(unit.selected);
}

TEST_F(UnitTableTest, RemovalDropsThePlayersSelectionOfThatUnit)
{
    ASSERT_EQ(World().SpawnUnit(0, 0, 0), 0);
    ASSERT_EQ(World().SpawnUnit(0, 1, 0), 1);
    CInputState input;
    CInputState* saved = g_input;
    // RemoveUnit reaches the player's selection through this global. It points to a local object
    // here, so it is put back before the test ends; the ASSERT lines, which may return early, all
    // come before the swap.
    g_input = &input;
    input.selectedUnit = 1;
    World().units[1].selected = true;
    World().RemoveUnit(1);
    g_input = saved;

    EXPECT_EQ(input.selectedUnit, -1);
    // The selection is kept twice, as an index in the input state and as a flag on the unit, and
    // removal has to clear both.
    EXPECT_FALSE(World().units[1].selected);
}

TEST_F(UnitTableTest, RemovingAFreeSlotOrAnIndexOutsideTheTableDoesNothing)
{
    ASSERT_EQ(World().SpawnUnit(0, 0, 0), 0);
    ASSERT_EQ(World().SpawnUnit(0, 1, 0), 1);
    World().RemoveUnit(0);
    // A later unit standing where the freed one stood must keep its tile.
    World().units[1].EnterCell(-1, 0);
    // The result is true even though nothing is removed, so it does not tell a caller whether a
    // unit was there.
    for (int index : {0, -1, 2, 99}) EXPECT_TRUE(World().RemoveUnit(index)) << index;
    EXPECT_EQ(World().freeSlots, std::deque<int>{0});
    EXPECT_EQ(map.OccupantAt(0, 0), 1);
    EXPECT_NE(World().GetUnit(1), nullptr);
}

TEST_F(UnitTableTest, GetUnitGivesNullOutsideTheTable)
{
    ASSERT_EQ(World().SpawnUnit(0, 0, 0), 0);
    // The pointer leads into the table itself and not to a copy, so changes made through it reach
    // the stored unit.
    EXPECT_EQ(World().GetUnit(0), &World().units[0]);
    for (int index : {-1, 1, 1 << 30}) EXPECT_EQ(World().GetUnit(index), nullptr) << index;
}

}  // namespace
