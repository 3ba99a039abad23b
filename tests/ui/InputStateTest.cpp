// The player's orders to the selected unit: each one the unit takes is
// acknowledged with the unit's type and tile, a refused one is not.
#include <vector>

#include <gtest/gtest.h>

#include "support/RecordingSink.h"
#include "support/TestWorld.h"
#include "ui/InputState.h"
#include "units/Orders.h"

namespace {

// Each row of a table is run against a world of its own: two units of type 0 are spawned, the
// first is made the selected one, and the order goes through OrderSelectedUnit. The unit's order
// and the events in the recording sink are then compared with the row. The second test gives a
// valid move while the selected index names no unit.
TEST(InputStateTest, AnOrderTheSelectedUnitTakesIsAcknowledgedAndARefusedOneIsNot)
{
    const struct
    {
        const char* name;
        int code, x, y;
        int orderAfter;
        // The tile heard is (1, 0), where the ordered unit stands, not the tile clicked.
        std::vector<Heard> expected;
    } cases[] = {
        {"move to an open tile", ORDER_MOVE, 4, 0, ORDER_MOVE, {{GameEventKind::orderMove, 0, 1, 0}}},
        {"move onto closed terrain", ORDER_MOVE, 6, 1, ORDER_NONE, {}},
        {"move outside the map", ORDER_MOVE, 9, 0, ORDER_NONE, {}},
        {"attack a unit", ORDER_ATTACK, 3, 0, ORDER_ATTACK, {{GameEventKind::orderAttack, 0, 1, 0}}},
        {"attack an empty tile", ORDER_ATTACK, 5, 0, ORDER_NONE, {}},
        {"stop", ORDER_STOP, 0, 0, ORDER_STOP, {{GameEventKind::orderStop, 0, 1, 0}}},
        {"an order with no acknowledgement", ORDER_HOLD, 0, 0, ORDER_HOLD, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven columns by two rows: the 9 at (6, 1) is the closed terrain, and x = 9 lies off the
        // map.
        TestWorld test({"0000000", "0000009"});
        CRecordingSink sink;
        test.world.events = &sink;
        CInputState input;
        input.selectedUnit = test.world.SpawnUnit(0, 1, 0);
        test.world.SpawnUnit(0, 3, 0);
        // Drops anything the spawns reported, so only the order's events are compared.
        sink.heard.clear();
        input.OrderSelectedUnit(test.world, c.code, c.x, c.y);
        EXPECT_EQ(test.world.units[std::size_t(input.selectedUnit)].order, c.orderAfter);
        EXPECT_EQ(sink.heard, c.expected);
    }
}

TEST(InputStateTest, WithoutASelectedUnitNoOrderIsGivenNorTold)
{
    TestWorld test({"00"});
    CRecordingSink sink;
    test.world.events = &sink;
    CInputState input;
    const int unit = test.world.SpawnUnit(0, 0, 0);
    sink.heard.clear();
    // No selection, then an index one past the only unit.
    for (int selected : {-1, unit + 1}) {
        input.selectedUnit = selected;
        input.OrderSelectedUnit(test.world, ORDER_MOVE, 1, 0);
    }
    EXPECT_EQ(test.world.units[std::size_t(unit)].order, ORDER_NONE);
    EXPECT_TRUE(sink.heard.empty());
}

}  // namespace
