// The unit type's terrain factors and the step cost route planning pays.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

// A step costs the sum of both tiles' factors times its length. The expected values imply factor 1
// for class 0 and 2 for class 1, the class of tile (4, 4) alone: (1 + 2) * 1.4142 gives 4.2426 on
// the diagonal, in either direction, and 1 + 2 gives 3 on the straight step.
TEST(StepCostTest, BothTilesFactorsCountInFullAlongTheStepLength)
{
    TestWorld map({"00000", "00000", "00000", "00000", "00001"});
    ASSERT_EQ(map.world.SpawnUnit(0, 0, 0), 0);
    CUnit& unit = map.world.units[0];
    CUnitType& type = *map.world.unitTypes[0];
    EXPECT_EQ(type.StepCost(3, 3, 4, 4, &unit), 4.2426405f);
    EXPECT_EQ(type.StepCost(4, 4, 3, 3, &unit), 4.2426405f);
    EXPECT_EQ(type.StepCost(1, 1, 2, 2, &unit), 2.828427f);
    EXPECT_EQ(type.StepCost(1, 1, 2, 1, &unit), 2.0f);
    EXPECT_EQ(type.StepCost(3, 4, 4, 4, &unit), 3.0f);
}

TEST(StepCostTest, OccupiedTileCountsOnlyWhileTheUnitHasMetBlockedCells)
{
    TestWorld map({"00000", "00000", "00000", "00000", "00001"});
    ASSERT_EQ(map.world.SpawnUnit(0, 0, 0), 0);
    ASSERT_EQ(map.world.SpawnUnit(0, 3, 3), 1);
    ASSERT_EQ(map.world.SpawnUnit(0, 4, 4), 2);
    CUnit& unit = map.world.units[0];
    CUnitType& type = *map.world.unitTypes[0];
    // The unit on (3, 3) adds nothing here because the list of blocked cells is still empty, and
    // asking for the cost must not start that list.
    EXPECT_EQ(type.StepCost(3, 3, 4, 4, &unit), 4.2426405f);
    EXPECT_TRUE(unit.blockedCells.empty());

    // Tile (0, 4) is no part of the step, so it is the list being non-empty that turns the
    // occupancy test on. The occupied tile (3, 3) then costs 99999 and joins the list.
    unit.blockedCells = {{0, 4}};
    EXPECT_EQ(type.StepCost(3, 3, 4, 4, &unit), 99999.0f);
    EXPECT_EQ(unit.blockedCells, (std::vector<TileXY>{{0, 4}, {3, 3}}));
    // Only the first tile, the one the unit would step into, is tested.
    EXPECT_EQ(type.StepCost(2, 2, 3, 3, &unit), 2.828427f);
    EXPECT_EQ(unit.blockedCells.size(), 2u);
}

// A valid factor comes back unchanged, even one as small as 1e-30. Zero, negative values and NaN
// become impassable, as do class 5, which was never set, and the classes -1 and 16 just outside
// the table of 16.
TEST(TerrainFactorTest, FactorsThatAreNotPositiveNumbersAreImpassable)
{
    CUnitType type;
    type.terraincost[0] = 1.0f;
    type.terraincost[1] = 0.0f;
    type.terraincost[2] = -2.0f;
    type.terraincost[3] = std::numeric_limits<float>::quiet_NaN();
    type.terraincost[4] = 1e-30f;
    type.terraincost[15] = 3.5f;
    const struct { int terrain; float factor; } cases[] = {
        {0, 1.0f}, {1, kImpassable}, {2, kImpassable}, {3, kImpassable}, {4, 1e-30f},
        {15, 3.5f}, {5, kImpassable}, {-1, kImpassable}, {16, kImpassable},
    };
    for (const auto& c : cases) EXPECT_EQ(type.TerrainFactor(c.terrain), c.factor) << c.terrain;
}

TEST(StepCostTest, TerrainWithoutAFactorMakesTheStepImpassable)
{
    TestWorld map({"07", "0-"});  // classes 0, 7 (no factor) and -3 (outside the table)
    ASSERT_EQ(map.world.SpawnUnit(0, 0, 0), 0);
    CUnit& unit = map.world.units[0];
    CUnitType& type = *map.world.unitTypes[0];
    // The comparison is "at least" because the other tile's factor is added on top: 1 + 99999 is
    // already above kImpassable. The tile without a factor is the second one here and the first
    // one in the next call.
    EXPECT_GE(type.StepCost(0, 0, 1, 0, &unit), kImpassable);
    EXPECT_GE(type.StepCost(1, 1, 0, 0, &unit), kImpassable);
}

}  // namespace
