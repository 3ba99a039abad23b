// Orders, movement and attack: the dispatch, the speed rule, the frame by
// frame offsets, waiting and re-planning around other units, and the hit.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "units/Orders.h"

namespace {

/// A world whose units can be run turn by turn as the main loop does.
struct OrderWorld : TestWorld
{
    using TestWorld::TestWorld;

    // Reads the slot directly, without the live check behind GetUnit, so it also reaches the slot
    // of a removed unit. A -1 from a failed spawn would turn into a huge std::size_t, so pass an
    // index that was really handed out.
    CUnit& Unit(int index) { return world.units[std::size_t(index)]; }

    int Spawn(int x, int y)
    {
        // Every unit here is of type 0, the type whose factor SetFactor changes. The check below
        // is an EXPECT because the fatal ASSERT macros need a function that returns void.
        const int index = world.SpawnUnit(0, x, y);
        EXPECT_GE(index, 0) << x << "," << y;
        return index;
    }

    /// One turn: every live unit once, in ascending unit index.
    void Turn()
    {
        // The live check is made as each slot comes up, so a unit killed by a lower index earlier
        // in the same turn is skipped. A negative typeIndex marks a free slot.
        for (std::size_t i = 0; i < world.units.size(); ++i) {
            if (world.units[i].typeIndex >= 0) world.units[i].Update();
        }
    }

    /// Updates unit until it stands on another tile; the frames it took.
    int FramesToLeaveTile(int index, int limit = 200)
    {
        const int x = Unit(index).tileX;
        const int y = Unit(index).tileY;
        // Frames count from 1 and include the update that changes the tile. Only this unit is run,
        // so the rest of the world stands still meanwhile; -1 means that the limit passed without
        // a change of tile.
        for (int frame = 1; frame <= limit; ++frame) {
            Unit(index).Update();
            if (Unit(index).tileX != x || Unit(index).tileY != y) return frame;
        }
        return -1;
    }

    /// The first terrain factor of the one unit type.
    void SetFactor(float factor) { world.unitTypes[0]->terraincost[0] = factor; }
};

// The search from a tile to itself succeeds with an empty route at position 0, so the order is
// accepted. Update returns true here because the unit stands on its goal; the same empty route
// with the goal elsewhere returns false.
TEST(GiveOrderTest, MoveOntoTheUnitsOwnTileEndsOnTheNextUpdate)
{
    OrderWorld map({"000"});
    const int unit = map.Spawn(1, 0);
    map.Unit(unit).GiveOrder(ORDER_MOVE, 1, 0);
    EXPECT_EQ(map.Unit(unit).order, ORDER_MOVE);
    EXPECT_TRUE(map.Unit(unit).path.empty());
    EXPECT_EQ(map.Unit(unit).pathPos, 0);
    EXPECT_TRUE(map.Unit(unit).Update());
    EXPECT_EQ(map.Unit(unit).order, ORDER_NONE);
    EXPECT_EQ(map.Unit(unit).pathPos, -1);
}

TEST(GiveOrderTest, MoveOrdersThatCannotBeCarriedOutAreRefused)
{
    const struct { const char* name; int x, y; } cases[] = {
        {"outside the map", 4, 0}, {"negative tile", -1, 0}, {"impassable terrain", 2, 0}, {"no route", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld map({"0090", "0099"});
        const int unit = map.Spawn(0, 0);
        // A leftover entry is planted so that the check below shows GiveOrder emptying the list
        // even when it refuses the order.
        map.Unit(unit).blockedCells = {{1, 1}};
        map.Unit(unit).GiveOrder(ORDER_MOVE, c.x, c.y);
        EXPECT_EQ(map.Unit(unit).order, ORDER_NONE);
        EXPECT_TRUE(map.Unit(unit).path.empty());
        EXPECT_TRUE(map.Unit(unit).blockedCells.empty());
        EXPECT_EQ(map.Unit(unit).pathPos, -1);
    }
}

// The move comes first so that there is a two-step route to keep. Each code is then stored as
// given, including the bare numbers 9, -1 and 1000, and forty updates neither advance the unit nor
// touch that route.
TEST(UpdateTest, OrdersWithoutMovementLeaveTheUnitWhereItIs)
{
    for (int code : std::vector<int>{ORDER_NONE, ORDER_HOLD, ORDER_DEFEND, ORDER_ESCORT, ORDER_REPAIR, ORDER_BUILD, ORDER_STOP, 9, -1, 1000}) {
        SCOPED_TRACE(code);
        OrderWorld map({"000"});
        const int unit = map.Spawn(0, 0);
        map.Unit(unit).GiveOrder(ORDER_MOVE, 2, 0);
        map.Unit(unit).GiveOrder(code, 0, 0);
        for (int frame = 0; frame < 40; ++frame) EXPECT_TRUE(map.Unit(unit).Update());
        EXPECT_EQ(map.Unit(unit).order, code);
        EXPECT_EQ(map.Unit(unit).tileX, 0);
        EXPECT_EQ(map.Unit(unit).offsetX, 0.0f);
        EXPECT_EQ(map.Unit(unit).path.size(), 2u);  // the route is kept
    }
}

// The quotient is cut down, not rounded: 1 / 0.9 is 1.11 and gives 1, 1 / 2 gives 0. The 0.2 case
// gives 4 and not 5 because 0.2f lies slightly above 0.2, so the quotient is just under 5 as long
// as it is not rounded to float before the cut.
TEST(MoveTest, SpeedIsOneOverTheFactorInWholePixels)
{
    const struct { float factor; float pixels; } cases[] = {
        {1.0f, 1.0f}, {0.5f, 2.0f}, {0.3333333f, 3.0f}, {0.25f, 4.0f}, {0.2f, 4.0f}, {0.9f, 1.0f}, {2.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        OrderWorld map({"00"});
        map.SetFactor(c.factor);
        const int unit = map.Spawn(0, 0);
        map.Unit(unit).GiveOrder(ORDER_MOVE, 1, 0);
        ASSERT_EQ(map.Unit(unit).order, ORDER_MOVE);
        map.Unit(unit).Update();
        EXPECT_EQ(map.Unit(unit).offsetX, c.pixels);
        EXPECT_EQ(map.Unit(unit).offsetY, 0.0f);
    }
}

// Half a pixel a frame is cut to 0, and nothing is saved up between frames, so even 500 updates
// leave the offset at 0. The unit keeps its order instead of giving up.
TEST(MoveTest, FactorAboveOneKeepsTheOrderButNeverAdvances)
{
    OrderWorld map({"00"});
    map.SetFactor(2.0f);
    const int unit = map.Spawn(0, 0);
    map.Unit(unit).GiveOrder(ORDER_MOVE, 1, 0);
    EXPECT_EQ(map.FramesToLeaveTile(unit, 500), -1);
    EXPECT_EQ(map.Unit(unit).order, ORDER_MOVE);
    EXPECT_EQ(map.Unit(unit).offsetX, 0.0f);
}

// A tile is 32 pixels wide, so a straight step is 32 long and a diagonal one about 45.25. The
// frames are that length over the speed, rounded up: 45.25 / 1 gives 46, 45.25 / 2 gives 23, 32 /
// 3 gives 11 and 45.25 / 4 gives 12.
TEST(MoveTest, FramesPerStepFollowTheSpeedAndTheStepLength)
{
    const struct { float factor; int x, y; int frames; } cases[] = {
        {1.0f, 1, 0, 32}, {1.0f, 1, 1, 46}, {0.5f, 1, 0, 16}, {0.5f, 1, 1, 23},
        {0.3333333f, 0, 1, 11}, {0.25f, 1, 1, 12},
        // 100 pixels a frame: 70.7 along each axis, so even a diagonal step
        // is crossed in one frame.
        {0.01f, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.factor) + " to " + std::to_string(c.x) + "," + std::to_string(c.y));
        OrderWorld map({"00", "00"});
        map.SetFactor(c.factor);
        const int unit = map.Spawn(0, 0);
        map.Unit(unit).GiveOrder(ORDER_MOVE, c.x, c.y);
        EXPECT_EQ(map.FramesToLeaveTile(unit), c.frames);
        EXPECT_EQ(map.Unit(unit).tileX, c.x);
        EXPECT_EQ(map.Unit(unit).tileY, c.y);
        EXPECT_EQ(map.OccupantAt(c.x, c.y), unit);
        EXPECT_EQ(map.OccupantAt(0, 0), -1);
        // The finished step has been counted, which puts the position at the end of this one-step
        // route.
        EXPECT_EQ(map.Unit(unit).pathPos, 1);
    }
}

// The walk goes left, so the offset is negative and is measured from the tile still held. The
// occupant mark of the next tile is also taken only when the step completes, which leaves that
// tile open to others until then.
TEST(MoveTest, DrawnOffsetRunsToThirtyOneThenZeroOnTheNextTile)
{
    OrderWorld map({"000"});
    const int unit = map.Spawn(2, 0);
    map.Unit(unit).GiveOrder(ORDER_MOVE, 0, 0);
    for (int frame = 1; frame <= 31; ++frame) {
        map.Unit(unit).Update();
        ASSERT_EQ(int(map.Unit(unit).offsetX), -frame);
        ASSERT_EQ(map.Unit(unit).tileX, 2);  // the old tile is held until the step completes
        ASSERT_EQ(map.OccupantAt(1, 0), -1);
    }
    // The 32nd pixel completes the step: the tile changes and the offset starts again from 0 in
    // the same update. Code 7 is the step (-1, 0).
    map.Unit(unit).Update();
    EXPECT_EQ(map.Unit(unit).offsetX, 0.0f);
    EXPECT_EQ(map.Unit(unit).tileX, 1);
    EXPECT_EQ(map.Unit(unit).direction, 7);
    map.Unit(unit).Update();
    EXPECT_EQ(map.Unit(unit).offsetX, -1.0f);
}

// Zero, a negative factor and NaN give no usable speed, so the unit must stay put. The tiny
// factors give enormous ones: 1 / 1e-30 is far beyond an int, and the reciprocal of the smallest
// float overflows a float to infinity. Both must still land exactly one tile on, with no offset
// left over.
TEST(MoveTest, FactorsThatAreNotPositiveStopTheUnitAndTinyOnesMoveOneTileAFrame)
{
    const struct { const char* name; float factor; int tileAfterOneFrame; } cases[] = {
        {"zero", 0.0f, 0},
        {"negative", -0.5f, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
        {"tiny", 1e-30f, 1},
        {"smallest", std::numeric_limits<float>::denorm_min(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld map({"00"});
        const int unit = map.Spawn(0, 0);
        // The order is given before the factor is swapped, so the route is planned with an
        // ordinary cost and only Update meets the odd value.
        map.Unit(unit).GiveOrder(ORDER_MOVE, 1, 0);
        ASSERT_EQ(map.Unit(unit).order, ORDER_MOVE);
        map.SetFactor(c.factor);  // the tile the unit stands on
        map.Unit(unit).Update();
        EXPECT_EQ(map.Unit(unit).tileX, c.tileAfterOneFrame);
        EXPECT_EQ(map.Unit(unit).offsetX, 0.0f);
        EXPECT_EQ(map.Unit(unit).offsetY, 0.0f);
    }
}

// The fields are set by hand to put the route into states that a plain move order does not leave
// behind. Valid directions are 0 to 7, so 8 must be caught before it is used as an index. Update
// returns false because the order ends away from the goal (2, 0).
TEST(MoveTest, RouteThatRanOutOrIsEmptyEndsTheOrderWithoutReadingPastIt)
{
    const struct { const char* name; std::vector<std::int8_t> path; int pathPos; } cases[] = {
        {"past the end", {3}, 1}, {"empty", {}, 0}, {"no step under way", {3}, -1}, {"not a direction", {8}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld map({"000"});
        const int unit = map.Spawn(0, 0);
        CUnit& u = map.Unit(unit);
        u.order = ORDER_MOVE;
        u.goalX = 2;
        u.goalY = 0;
        u.path = c.path;
        u.pathPos = c.pathPos;
        EXPECT_FALSE(u.Update());
        EXPECT_EQ(u.order, ORDER_NONE);
        EXPECT_EQ(u.pathPos, -1);
        EXPECT_EQ(u.tileX, 0);
        EXPECT_EQ(u.offsetX, 0.0f);
    }
}

TEST(MoveTest, TileBlockedAheadIsPlannedAroundInTheSameFrame)
{
    OrderWorld map({"000", "000", "000"});
    const int unit = map.Spawn(0, 1);
    map.Unit(unit).GiveOrder(ORDER_MOVE, 2, 1);
    ASSERT_EQ(map.Unit(unit).path, (std::vector<std::int8_t>{3, 3}));
    // Five frames at one pixel each put the unit 5 pixels into the step when the blocker appears
    // on the tile ahead.
    for (int frame = 0; frame < 5; ++frame) map.Unit(unit).Update();
    const int blocker = map.Spawn(1, 1);

    EXPECT_TRUE(map.Unit(unit).Update());
    const CUnit& u = map.Unit(unit);
    ASSERT_EQ(u.path.size(), 2u);
    // Above the blocker {4, 2} and below it {2, 4} cost the same, two diagonals each, so either
    // first step is accepted.
    EXPECT_TRUE(u.path[0] == 2 || u.path[0] == 4) << int(u.path[0]);
    EXPECT_EQ(u.pathPos, 0);
    // A filled list is what makes the search avoid other units, so emptying it after a successful
    // plan lets the next search ignore them again.
    EXPECT_TRUE(u.blockedCells.empty());
    // This frame's advance still went toward the blocked tile.
    EXPECT_EQ(u.direction, 3);
    EXPECT_EQ(u.offsetX, 6.0f);
    EXPECT_EQ(u.offsetY, 0.0f);

    for (int frame = 0; frame < 200 && map.Unit(unit).order != ORDER_NONE; ++frame) map.Turn();
    EXPECT_EQ(map.Unit(unit).order, ORDER_NONE);
    EXPECT_EQ(map.OccupantAt(2, 1), unit);
    EXPECT_EQ(map.OccupantAt(1, 1), blocker);
}

// The map is one row high, so there is no way round the blocker and the unit can only wait.
TEST(MoveTest, UnitWaitsBeforeAnOccupiedGoalAndMovesInOnceItIsVacated)
{
    OrderWorld map({"000"});
    const int unit = map.Spawn(0, 0);
    const int blocker = map.Spawn(2, 0);
    map.Unit(unit).GiveOrder(ORDER_MOVE, 2, 0);
    ASSERT_EQ(map.Unit(unit).path.size(), 2u);  // other units do not count yet
    // Tile (1, 0) is free, so the first step takes its usual 32 frames; the blocker matters only
    // when the step into (2, 0) is due.
    ASSERT_EQ(map.FramesToLeaveTile(unit), 32);

    // The occupied goal makes every step out of it impassable: no route.
    EXPECT_FALSE(map.Unit(unit).Update());
    EXPECT_EQ(map.Unit(unit).blockedCells, (std::vector<TileXY>{{2, 0}}));
    EXPECT_TRUE(map.Unit(unit).path.empty());
    // Waiting counts as a normal turn and returns true; the false above came from the frame in
    // which the search failed. The order stays in force throughout, which is what lets the unit go
    // on later.
    for (int frame = 0; frame < 50; ++frame) EXPECT_TRUE(map.Unit(unit).Update());
    EXPECT_EQ(map.Unit(unit).tileX, 1);
    EXPECT_EQ(map.Unit(unit).offsetX, 0.0f);
    EXPECT_EQ(map.Unit(unit).order, ORDER_MOVE);

    map.world.RemoveUnit(blocker);
    EXPECT_TRUE(map.Unit(unit).Update());  // plans again, does not move yet
    EXPECT_EQ(map.Unit(unit).path, (std::vector<std::int8_t>{3}));
    EXPECT_TRUE(map.Unit(unit).blockedCells.empty());
    EXPECT_EQ(map.Unit(unit).offsetX, 0.0f);
    map.Unit(unit).Update();
    EXPECT_EQ(map.Unit(unit).offsetX, 1.0f);
    // One of the 32 pixels was covered by the update above, so 31 frames remain.
    EXPECT_EQ(map.FramesToLeaveTile(unit), 31);
    EXPECT_EQ(map.OccupantAt(2, 0), unit);
}

// The two start on the same row and head straight at each other, so at least one must plan a way
// round.
TEST(MoveTest, TwoUnitsCrossingEachOtherBothArrive)
{
    OrderWorld map({"00000", "00000", "00000"});
    const int a = map.Spawn(0, 1);
    const int b = map.Spawn(4, 1);
    map.Unit(a).GiveOrder(ORDER_MOVE, 4, 1);
    map.Unit(b).GiveOrder(ORDER_MOVE, 0, 1);
    int frames = 0;
    for (; frames < 2000 && (map.Unit(a).order != ORDER_NONE || map.Unit(b).order != ORDER_NONE); ++frames) {
        map.Turn();
        // Counting the marks after each turn catches an old tile that was not released or a mark
        // that was lost; the two checks that follow tie each mark to the unit standing there.
        int occupied = 0;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) occupied += map.OccupantAt(x, y) >= 0;
        }
        ASSERT_EQ(occupied, 2);
        ASSERT_EQ(map.OccupantAt(map.Unit(a).tileX, map.Unit(a).tileY), a);
        ASSERT_EQ(map.OccupantAt(map.Unit(b).tileX, map.Unit(b).tileY), b);
    }
    EXPECT_LT(frames, 2000);
    EXPECT_EQ(map.OccupantAt(4, 1), a);
    EXPECT_EQ(map.OccupantAt(0, 1), b);
}

TEST(MoveTest, StopPartWayThroughAStepLeavesTheUnitBetweenTiles)
{
    OrderWorld map({"000"});
    const int unit = map.Spawn(0, 0);
    map.Unit(unit).GiveOrder(ORDER_MOVE, 2, 0);
    for (int frame = 0; frame < 10; ++frame) map.Unit(unit).Update();
    map.Unit(unit).GiveOrder(ORDER_STOP, 0, 0);
    for (int frame = 0; frame < 50; ++frame) map.Unit(unit).Update();
    EXPECT_EQ(map.Unit(unit).order, ORDER_STOP);
    EXPECT_EQ(map.Unit(unit).offsetX, 10.0f);
    EXPECT_EQ(map.Unit(unit).tileX, 0);
    // The stop was given tile (0, 0), yet the goal is reset to -1 and does not take that tile.
    EXPECT_EQ(map.Unit(unit).goalX, -1);
    // A new move order carries the offset on into its first step.
    map.Unit(unit).GiveOrder(ORDER_MOVE, 1, 0);
    // The 10 pixels already covered count towards the step: 32 - 10 leaves 22 frames.
    EXPECT_EQ(map.FramesToLeaveTile(unit), 22);
}

/// An attacker (unit 0) on (1, 1) of a 5 x 3 map.
struct AttackWorld : OrderWorld
{
    // The default range of 1.5 covers the diagonal neighbours, at distance 1.414, but not a tile
    // two steps away. The attacker is spawned first and so gets index 0.
    explicit AttackWorld(float range = 1.5f) : OrderWorld({"00000", "00000", "00000"})
    {
        world.unitTypes[0]->attackrange = range;
        attacker = Spawn(1, 1);
    }

    int attacker = -1;
};

// The comparison is strict: a neighbour at distance 1 is out of reach at range 1.0 and within it
// at 1.01. On the diagonal, 1.4142135f is not above the square root of 2, whether that is taken as
// float or double, so it does not hit.
TEST(AttackTest, TargetIsHitOnlyWhileItsDistanceIsBelowTheRange)
{
    const struct { int x, y; float range; bool hit; } cases[] = {
        {2, 1, 1.0f, false}, {2, 1, 1.01f, true}, {2, 2, 1.5f, true}, {2, 2, 1.4142135f, false},
        {0, 0, 1.5f, true}, {3, 1, 1.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " range " + std::to_string(c.range));
        AttackWorld map(c.range);
        const int target = map.Spawn(c.x, c.y);
        map.Unit(map.attacker).GiveOrder(ORDER_ATTACK, c.x, c.y);
        ASSERT_EQ(map.Unit(map.attacker).order, ORDER_ATTACK);
        EXPECT_EQ(map.Unit(map.attacker).targetUnit, target);
        EXPECT_TRUE(map.Unit(map.attacker).Update());
        EXPECT_EQ(map.Unit(target).health, c.hit ? 5 : 10);
        // A hit takes 5 of the 10 health and ends the order. Out of range, the attack order is
        // still standing after this update.
        EXPECT_EQ(map.Unit(map.attacker).order, c.hit ? ORDER_NONE : ORDER_ATTACK);
    }
}

// From 5 health one hit leaves 0, which is below one, so the unit goes. From 6 it leaves 1, the
// unit survives, and a second order is needed.
TEST(AttackTest, EachOrderDealsOneHitAndAUnitBelowOneHealthIsRemoved)
{
    for (int health : {5, 6}) {
        SCOPED_TRACE(health);
        AttackWorld map;
        const int target = map.Spawn(2, 1);
        map.Unit(target).health = health;
        int orders = 0;
        while (map.world.GetUnit(target) && orders < 5) {
            map.Unit(map.attacker).GiveOrder(ORDER_ATTACK, 2, 1);
            // The extra turns would show a second hit if one order could deal more than one.
            for (int frame = 0; frame < 5; ++frame) map.Turn();
            ++orders;
            if (map.world.GetUnit(target)) {
                EXPECT_EQ(map.Unit(target).health, health - 5 * orders);
            }
        }
        EXPECT_EQ(orders, health == 5 ? 1 : 2);
        EXPECT_EQ(map.world.GetUnit(target), nullptr);
        EXPECT_EQ(map.OccupantAt(2, 1), -1);
        EXPECT_EQ(map.Unit(map.attacker).order, ORDER_NONE);
        // The hit empties the route, and no step is under way any more.
        EXPECT_TRUE(map.Unit(map.attacker).path.empty());
        EXPECT_EQ(map.Unit(map.attacker).pathPos, -1);
    }
}

// The bystander on (2, 2) is within the default range at distance 1.414, so it would lose health
// if the attacker turned to another unit once its target was gone.
TEST(AttackTest, TargetThatDiedFirstEndsTheAttackWithoutDamage)
{
    AttackWorld map;
    const int target = map.Spawn(3, 1);
    const int bystander = map.Spawn(2, 2);
    map.Unit(map.attacker).GiveOrder(ORDER_ATTACK, 3, 1);
    map.world.RemoveUnit(target);
    map.Unit(map.attacker).Update();
    EXPECT_EQ(map.Unit(map.attacker).order, ORDER_NONE);
    EXPECT_EQ(map.Unit(map.attacker).tileX, 1);
    EXPECT_EQ(map.Unit(map.attacker).offsetX, 0.0f);
    EXPECT_EQ(map.Unit(bystander).health, 10);
}

TEST(AttackTest, ReusedTargetSlotMakesTheNewOccupantTheTarget)
{
    AttackWorld map;
    const int target = map.Spawn(4, 2);
    map.Unit(map.attacker).GiveOrder(ORDER_ATTACK, 4, 2);
    map.world.RemoveUnit(target);
    ASSERT_EQ(map.Spawn(2, 1), target);
    map.Unit(map.attacker).Update();
    EXPECT_EQ(map.Unit(target).health, 5);
    EXPECT_EQ(map.Unit(map.attacker).order, ORDER_NONE);
}

// A unit's distance to itself is 0, which is below the range, so the first update takes its health
// from 10 to 5 and ends the order; the other four change nothing.
TEST(AttackTest, AttackingTheOwnTileHurtsTheUnitItselfOnce)
{
    AttackWorld map;
    CUnit& attacker = map.Unit(map.attacker);
    attacker.GiveOrder(ORDER_ATTACK, 1, 1);
    for (int frame = 0; frame < 5; ++frame) attacker.Update();
    EXPECT_EQ(attacker.health, 5);
    EXPECT_EQ(attacker.order, ORDER_NONE);
}

TEST(AttackTest, AttackOnATileWithoutALiveUnitIsRefused)
{
    AttackWorld map;
    const int gone = map.Spawn(3, 0);
    // Removing a unit clears its tile's mark, so the stale one has to be written back by hand. The
    // order must then check that the marked slot is live and not rely on the mark alone.
    map.world.RemoveUnit(gone);
    map.world.tileMap->CellAt(3, 0)->occupant = gone;  // a stale mark naming a free slot
    const struct { int x, y; } tiles[] = {{2, 2}, {5, 0}, {-1, 1}, {0, 3}, {3, 0}};
    for (const auto& tile : tiles) {
        map.Unit(map.attacker).GiveOrder(ORDER_ATTACK, tile.x, tile.y);
        EXPECT_EQ(map.Unit(map.attacker).order, ORDER_NONE) << tile.x << "," << tile.y;
    }
}

}  // namespace
