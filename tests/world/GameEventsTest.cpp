// What the world tells its listener: a unit created, the shot, the hit and
// the unit destroyed, each with the unit type and tile; an order given by
// anyone but the player is not acknowledged.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RecordingSink.h"
#include "support/TestWorld.h"
#include "units/Orders.h"

namespace {

/// A world of two types (the second with 10 health) on a row of open tiles.
struct ListenedWorld : TestWorld
{
    ListenedWorld() : TestWorld({"0000000", "0000009"})
    {
        AddType(world, {1.0f}, 1.5f, 10);
        world.events = &sink;
    }
    CUnit& Unit(int index) { return world.units[std::size_t(index)]; }
    CRecordingSink sink;
};

TEST(GameEvents, CreatingAUnitTellsItsTypeAndTileAndAFailedOneTellsNothing)
{
    ListenedWorld test;
    ASSERT_EQ(test.world.SpawnUnit(1, 2, 1), 0);
    EXPECT_EQ(test.world.SpawnUnit(0, 2, 1), -1);  // the tile is taken
    EXPECT_EQ(test.world.SpawnUnit(5, 3, 1), -1);  // no such type
    EXPECT_EQ(test.sink.heard, (std::vector<Heard>{{GameEventKind::unitCreated, 1, 2, 1}}));
}

TEST(GameEvents, EachHitTellsTheShotAndTheHitAndTheLastOneTheDestroyedUnit)
{
    ListenedWorld test;
    const int attacker = test.world.SpawnUnit(0, 0, 0);
    const int target = test.world.SpawnUnit(1, 1, 1);
    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        test.Unit(attacker).GiveOrder(ORDER_ATTACK, 1, 1);
        test.sink.heard.clear();
        test.Unit(attacker).Update();
        std::vector<Heard> expected = {{GameEventKind::shot, 0, 0, 0}, {GameEventKind::hit, 1, 1, 1}};
        // 10 health: the second hit of 5 destroys the target.
        if (hit == 2) expected.push_back({GameEventKind::unitDestroyed, 1, 1, 1});
        EXPECT_EQ(test.sink.heard, expected);
    }
    EXPECT_EQ(test.world.GetUnit(target), nullptr);
}

TEST(GameEvents, AnOrderGivenToTheUnitItselfIsNotAcknowledged)
{
    ListenedWorld test;
    const int unit = test.world.SpawnUnit(0, 0, 0);
    test.sink.heard.clear();
    test.Unit(unit).GiveOrder(ORDER_MOVE, 4, 0);
    ASSERT_EQ(test.Unit(unit).order, ORDER_MOVE);
    EXPECT_TRUE(test.sink.heard.empty());
}

}  // namespace
