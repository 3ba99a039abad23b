// The unit record: construction, tile occupancy, distance and drawing.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/TestScreen.h"
#include "support/TestWorld.h"
#include "ui/Window.h"
#include "units/Orders.h"

namespace {

// Two units stand side by side on a 4 x 3 map, unit 0 on (1, 1) and unit 1 on (2, 1), so each
// blocks the other's way along the row. Unit() indexes the table directly, without GetUnit's null
// for a missing unit, so the slot has to exist.
class UnitOccupancyTest : public ::testing::Test
{
protected:
    UnitOccupancyTest() : map({"0000", "0000", "0000"})
    {
        map.world.SpawnUnit(0, 1, 1);
        map.world.SpawnUnit(0, 2, 1);
    }

    CUnit& Unit(int index) { return map.world.units[std::size_t(index)]; }

    TestWorld map;
};

TEST(UnitConstructionTest, NewUnitStartsWithTheTypesHealthAndNoOrder)
{
    TestWorld map({"00"});
    // The health has to be set before the unit is built, because the constructor takes it from the
    // type.
    map.world.unitTypes[0]->maxhealth = 37;
    // Built directly and not through SpawnUnit, so the record has no slot in the table and claims
    // no tile.
    const CUnit unit(&map.world, 0);
    EXPECT_EQ(unit.health, 37);
    EXPECT_EQ(unit.typeIndex, 0);
    EXPECT_EQ(unit.direction, 5);
    EXPECT_EQ(unit.order, ORDER_NONE);
    EXPECT_EQ(unit.goalX, -1);
    EXPECT_EQ(unit.goalY, -1);
    EXPECT_EQ(unit.pathPos, -1);
    EXPECT_EQ(unit.targetUnit, -1);
    EXPECT_EQ(unit.offsetX, 0.0f);
    EXPECT_EQ(unit.offsetY, 0.0f);
    EXPECT_FALSE(unit.selected);
    EXPECT_EQ(unit.world, &map.world);
    // A type index with no loaded type gives no health instead of a crash.
    EXPECT_EQ(CUnit(&map.world, 5).health, 0);
}

TEST_F(UnitOccupancyTest, PlaceClaimsOnlyAFreeTileInsideTheMap)
{
    CUnit unit(&map.world, 0);
    // Place writes the unit's index into the tile it claims. 7 differs from the indices 0 and 1
    // already on the map, so the tile shows whose claim it holds.
    unit.index = 7;
    const struct { int x, y; } refused[] = {{1, 1}, {-1, 0}, {4, 0}, {0, 3}, {0, -1}};
    // The first tile belongs to unit 0 and the others lie just past one of the four edges. A
    // refusal must leave tileX at its starting -1, so that the unit does not believe it stands
    // somewhere.
    for (const auto& tile : refused) {
        EXPECT_FALSE(unit.Place(tile.x, tile.y)) << tile.x << "," << tile.y;
        EXPECT_EQ(unit.tileX, -1);
    }
    EXPECT_EQ(map.OccupantAt(1, 1), 0);

    EXPECT_TRUE(unit.Place(3, 2));
    EXPECT_EQ(unit.tileX, 3);
    EXPECT_EQ(unit.tileY, 2);
    EXPECT_EQ(map.OccupantAt(3, 2), 7);
}

TEST_F(UnitOccupancyTest, EnterCellMovesTheOccupancyOneStep)
{
    // The arguments are an offset, not a tile: (1, 1) plus (-1, 1) gives (0, 2). The old tile has
    // to be released in the same call, or it would stay blocked by a unit that has left.
    EXPECT_TRUE(Unit(0).EnterCell(-1, 1));
    EXPECT_EQ(Unit(0).tileX, 0);
    EXPECT_EQ(Unit(0).tileY, 2);
    EXPECT_EQ(map.OccupantAt(1, 1), -1);
    EXPECT_EQ(map.OccupantAt(0, 2), 0);

    ASSERT_TRUE(Unit(1).EnterCell(-1, 1));  // (1, 2), right beside unit 0
    // Into a unit or off the map: refused, nothing changes.
    const struct { int dx, dy; } refused[] = {{1, 0}, {-1, 0}, {0, 1}, {-1, -1}};
    // From (0, 2) the first step leads into unit 1 on (1, 2); the others lead to (-1, 2), (0, 3)
    // and (-1, 1), all off the map.
    for (const auto& step : refused) {
        EXPECT_FALSE(Unit(0).EnterCell(step.dx, step.dy)) << step.dx << "," << step.dy;
        EXPECT_EQ(Unit(0).tileX, 0);
        EXPECT_EQ(Unit(0).tileY, 2);
    }
    EXPECT_EQ(map.OccupantAt(0, 2), 0);
    EXPECT_EQ(map.OccupantAt(1, 2), 1);
}

// CheckStep and CheckCell do not move the unit; they answer whether a tile can be entered and
// record tiles held by units in blockedCells. StepCost reads that list, so a tile outside the map
// must not get into it.
TEST_F(UnitOccupancyTest, CheckStepListsABlockingTileOnce)
{
    EXPECT_TRUE(Unit(0).CheckStep(0, 1));
    EXPECT_FALSE(Unit(0).CheckStep(-2, 0));  // outside the map: not a blocking unit
    EXPECT_TRUE(Unit(0).blockedCells.empty());

    EXPECT_FALSE(Unit(0).CheckStep(1, 0));
    EXPECT_FALSE(Unit(0).CheckStep(1, 0));
    // CheckCell takes a tile where CheckStep takes an offset, so this is the same tile (2, 1) as
    // in the two calls above. All three feed one list, which must still hold a single entry.
    EXPECT_FALSE(Unit(0).CheckCell(2, 1));
    ASSERT_EQ(Unit(0).blockedCells.size(), 1u);
    EXPECT_EQ(Unit(0).blockedCells[0], (TileXY{2, 1}));

    // The unit's own tile counts as occupied too.
    EXPECT_FALSE(Unit(0).CheckCell(1, 1));
    EXPECT_EQ(Unit(0).blockedCells, (std::vector<TileXY>{{2, 1}, {1, 1}}));
}

TEST_F(UnitOccupancyTest, DistanceIsInTilesAndMinusOneForNoUnit)
{
    ASSERT_TRUE(Unit(0).EnterCell(1, 1));  // (2, 2); unit 1 stays on (2, 1)
    map.world.SpawnUnit(0, 0, 0);          // unit 2
    EXPECT_DOUBLE_EQ(Unit(0).DistanceTo(1), 1.0);
    // From (2, 1) to (0, 0) is 2 across and 1 down, hence the root of 4 + 1.
    EXPECT_DOUBLE_EQ(Unit(1).DistanceTo(2), std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(Unit(0).DistanceTo(2), std::sqrt(8.0));
    EXPECT_DOUBLE_EQ(Unit(0).DistanceTo(0), 0.0);
    map.world.RemoveUnit(2);
    // Index 2 is a freed slot, 3 is one past the table of three. Since -1 is smaller than any real
    // distance, a caller that compares the result with a range has to rule it out first.
    for (int index : {2, -1, 3, 1000}) EXPECT_EQ(Unit(0).DistanceTo(index), -1.0) << index;
}

// The distance is the straight line between tiles. Counting steps would give 1 here and adding the
// axes would give 2.
TEST(UnitDistanceTest, DiagonalNeighbourIsRootTwoAway)
{
    TestWorld map({"00000", "00000", "00000", "00000", "00000"});
    ASSERT_EQ(map.world.SpawnUnit(0, 3, 3), 0);
    ASSERT_EQ(map.world.SpawnUnit(0, 4, 4), 1);
    EXPECT_DOUBLE_EQ(map.world.units[0].DistanceTo(1), std::sqrt(2.0));
}

/// A unit drawn into a playfield window at (16, 8) with a 4 x 3 tile view
/// scrolled to (1, 1); sprite frame i is filled with kFrameColours[i].
class UnitDrawTest : public ScreenTest
{
protected:
    // No frame is black, because black is transparent and also the colour of an untouched screen.
    // Frames 1 and 7 share a colour and frame 4 has the marker's, so a test that must tell those
    // apart needs other frames.
    static constexpr Uint32 kFrameColours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                                0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x00FF00};
    static constexpr Uint32 kMarkerColour = 0xFF00FF;

    UnitDrawTest() : map({"000000", "000000", "000000", "000000", "000000"}), window(nullptr) {}

    void SetUp() override
    {
        // The base class goes first: the screen it provides is handed to the window below.
        ScreenTest::SetUp();
        SDL_Surface* sheet = MakeSurface(8 * 32, 32, 0);
        for (int frame = 0; frame < 8; ++frame) Fill(sheet, frame * 32, 0, 32, 32, kFrameColours[frame]);
        SaveBmp(sheet, folder.File("unit.bmp"));
        SDL_FreeSurface(sheet);
        // The marker: a 4 x 4 corner, the rest black and so transparent.
        SDL_Surface* marker = MakeSurface(32, 32, 0);
        Fill(marker, 0, 0, 4, 4, kMarkerColour);
        SaveBmp(marker, folder.File("marker.bmp"));
        SDL_FreeSurface(marker);

        ASSERT_TRUE(map.world.unitTypes[0]->palette.Load(folder.File("unit.bmp").c_str(), 0, 7, 32, 32, true));
        ASSERT_TRUE(map.world.unitMarker.Load(folder.File("marker.bmp").c_str(), 0, -1, 32, 32, true));
        window.target = screen;
        window.x = 16;
        window.y = 8;
        // With this scroll and view size, columns 1 to 4 and rows 1 to 3 are visible. Tile (x, y)
        // lands at pixel (16 + (x - 1) * 32, 8 + (y - 1) * 32), so (4, 3) is drawn at (112, 72).
        CTileMap& tiles = *map.world.tileMap;
        tiles.window = &window;
        tiles.scrollX = 1;
        tiles.scrollY = 1;
        tiles.viewColumns = 4;
        tiles.viewRows = 3;
    }

    /// The colour as the screen holds it once drawn.
    Uint32 OnScreen(Uint32 rgb)
    {
        SDL_Surface* probe = MakeSurface(1, 1, rgb);
        // The display format may hold fewer bits per channel than the 24-bit value, so the
        // expected colour takes the same conversion before it is compared. SDL_DisplayFormat
        // returns a new surface, which is why two are freed.
        SDL_Surface* converted = SDL_DisplayFormat(probe);
        const Uint32 seen = PixelRgb(converted, 0, 0);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(probe);
        return seen;
    }

    /// True when any pixel of the screen is not black.
    bool AnythingDrawn()
    {
        // This relies on a screen that starts black, and it cannot notice black pixels being
        // drawn.
        for (int y = 0; y < screen->h; ++y) {
            for (int x = 0; x < screen->w; ++x) {
                if (PixelRgb(screen, x, y) != 0) return true;
            }
        }
        return false;
    }

    // The tile must be free and inside the map, because the index from SpawnUnit is used without
    // testing for -1.
    CUnit& Spawn(int x, int y)
    {
        const int index = map.world.SpawnUnit(0, x, y);
        return map.world.units[std::size_t(index)];
    }

    TempDir folder;
    TestWorld map;
    CWindow window;
};

TEST_F(UnitDrawTest, FacingFrameIsDrawnAtTheTileWithOffsetsTruncatedTowardZero)
{
    CUnit& unit = Spawn(2, 2);  // view column 1, row 1: pixel (48, 40) before the offsets
    unit.direction = 3;
    // Truncation turns -5.7 into -5 and 3.9 into 3, which puts the sprite at (43, 43). Rounding
    // down would give column 42. The 32 pixels then end at 74, so the checks at 42 and 75 pin all
    // four edges.
    unit.offsetX = -5.7f;
    unit.offsetY = 3.9f;
    unit.Draw();
    const Uint32 colour = OnScreen(kFrameColours[3]);
    EXPECT_EQ(PixelRgb(screen, 43, 43), colour);
    EXPECT_EQ(PixelRgb(screen, 74, 74), colour);
    EXPECT_EQ(PixelRgb(screen, 42, 43), 0u);
    EXPECT_EQ(PixelRgb(screen, 43, 42), 0u);
    EXPECT_EQ(PixelRgb(screen, 75, 74), 0u);
    EXPECT_EQ(PixelRgb(screen, 74, 75), 0u);
}

TEST_F(UnitDrawTest, UnitOutsideTheViewIsNotDrawn)
{
    CUnit& unit = Spawn(0, 2);
    const struct { int x, y; } tiles[] = {{0, 2}, {5, 2}, {2, 0}, {2, 4}};
    for (const auto& tile : tiles) {
        // The tile is set directly, without moving the occupancy, because drawing goes by the
        // unit's own position. The four tiles lie one step outside the view on its left, right,
        // top and bottom.
        unit.tileX = tile.x;
        unit.tileY = tile.y;
        unit.Draw();
        EXPECT_FALSE(AnythingDrawn()) << tile.x << "," << tile.y;
    }
    unit.tileX = 4;  // the last column of the view
    unit.tileY = 3;  // the last row
    unit.Draw();
    EXPECT_EQ(PixelRgb(screen, 16 + 3 * 32, 8 + 2 * 32), OnScreen(kFrameColours[5]));
}

TEST_F(UnitDrawTest, SelectedUnitCarriesTheMarkerOverItsSprite)
{
    CUnit& unit = Spawn(1, 1);  // pixel (16, 8)
    unit.direction = 0;
    unit.selected = true;
    unit.Draw();
    // Pixel (17, 9) is inside the marker's coloured 4 x 4 corner. Pixel (30, 30) lies under its
    // transparent part, where the sprite must still show.
    EXPECT_EQ(PixelRgb(screen, 17, 9), OnScreen(kMarkerColour));
    EXPECT_EQ(PixelRgb(screen, 30, 30), OnScreen(kFrameColours[0]));
}

TEST_F(UnitDrawTest, UnitPastTheScreenEdgeIsClipped)
{
    // The sprite now spans columns 620 to 651 while the screen ends at 639, so 20 of its 32
    // columns remain visible.
    window.x = 620;
    CUnit& unit = Spawn(1, 1);
    unit.Draw();
    EXPECT_EQ(PixelRgb(screen, 639, 20), OnScreen(kFrameColours[5]));
    EXPECT_EQ(PixelRgb(screen, 619, 20), 0u);
}

TEST_F(UnitDrawTest, DirectionOutsideTheSheetKeepsTheCurrentFrame)
{
    CUnit& unit = Spawn(1, 1);
    unit.direction = 2;
    unit.Draw();
    // The sheet has frames 0 to 7, so 8 is the first direction without a picture. The earlier draw
    // made frame 2 current; wrapping round to frame 0 would turn the pixel red.
    unit.direction = 8;
    unit.Draw();
    EXPECT_EQ(PixelRgb(screen, 20, 20), OnScreen(kFrameColours[2]));
}

}  // namespace
