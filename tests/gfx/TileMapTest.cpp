// The tile map: reading map files into cells with their terrain classes,
// and drawing the view of the map into a window, checked by pixels.
#include "gfx/TileMap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/GfxTest.h"
#include "ui/Window.h"

namespace
{

// Works on maps whose picture can be calculated: the tiles are flat colours and the generated maps
// derive each tile number from the cell's position, so the colour due at a screen pixel follows
// from its place. The order of calls matters. The sheet is loaded first, because LoadMap works out
// the terrain classes from the sheet's width; the window and the scroll offset are set after
// LoadMap, since a successful load puts the offset back to 0; Draw comes last. Reading single
// pixels shows that a tile is in its place, and counting the lit ones shows that nothing else was
// painted.
constexpr int kTile = 32;
constexpr int kSheetColumns = 14;  // a 448-pixel sheet of 32-pixel tiles
// Compared with pixels read back from the screen without going through Shown, so it must survive
// the screen's format unchanged. No tile drawn over it may have this colour, or the count of blue
// pixels left over would be wrong.
constexpr Uint32 kBlue = 0x0000FF;

// Every tile of the test sheets is one flat colour of its own.
Uint32 TileColour(int tile)
{
    // The inverse of numbering the tiles row by row: tile 23 is column 9 of row 1, since 23 = 14 +
    // 9.
    return CellColour(tile % kSheetColumns, tile / kSheetColumns);
}

// The screen, the two windows and the writers of test files are shared by the tests here, while
// each test makes its own CTileMap. A map is local to its test and so is destroyed before the view
// window its window pointer refers to.
class TileMapTest : public GfxTest
{
protected:
    /// Loads a sheet of kSheetColumns x 2 tiles of the given size onto map.
    void LoadSheet(CTileMap& map, int tileSize, int columns = kSheetColumns)
    {
        // Two rows are enough for the numbers WriteGrid gives a drawn map: the 10 x 8 grid ends at
        // tile 9 + 14 = 23, below the 28 tiles of the sheet.
        const std::string path = WriteBitmap("tiles.bmp", columns * tileSize, 2 * tileSize,
                                             [tileSize](int px, int py) {
                                                 // The colour is numbered with 14 columns even when
                                                 // the sheet has fewer. On a sheet of 2 columns,
                                                 // frame 2 gets the colour of tile 14, so narrow
                                                 // sheets suit tests of terrain and not tests of
                                                 // pixels.
                                                 return TileColour(py / tileSize * kSheetColumns +
                                                                   px / tileSize);
                                             });
        ASSERT_TRUE(map.Load(path.c_str(), 0, 181, tileSize, tileSize, false));
    }

    /// Writes a columns x rows map whose cell (x, y) shows tile x + 2y.
    std::string WriteGrid(int columns, int rows)
    {
        std::string text = "grid\n" + std::to_string(columns) + " " + std::to_string(rows) + "\n";
        // Records go row by row, x running fastest. A step right adds 1 to the tile and a step
        // down adds 2, so swapped axes give other tiles: (3, 1) shows 5 and (1, 3) shows 7.
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) text += "0 " + std::to_string(x + 2 * y) + " 0 0\n";
        }
        return dir.Write("grid.gem", text);
    }

    // The base class goes first because screen is used right after it. The root stands away from
    // (0, 0) so that a Draw which ignored the parent's position would paint in the wrong place.
    void SetUp() override
    {
        GfxTest::SetUp();
        root.target = screen;
        view.target = screen;
        root.x = 10;
        root.y = 5;
        root.AddChild(&view);
    }

    /// Places the view window at (x, y) inside the root window at (10, 5).
    CWindow* MakeWindow(int x, int y, int w, int h)
    {
        // Every call moves the one shared view and returns its address, so maps given a window in
        // the same test share it. The fields are 16 bits wide, hence the casts.
        view.x = Sint16(x);
        view.y = Sint16(y);
        view.w = Uint16(w);
        view.h = Uint16(h);
        return &view;
    }

    CWindow root{nullptr};
    CWindow view{nullptr};
};

// The occupant given in cell is not compared cell by cell; the test checks separately that the
// whole map has -1 there.
struct CellExpectation
{
    int x, y;
    MapCell cell;
};

// For a file that must be refused, width and height are 0 and cells is empty.
struct MapFileCase
{
    const char* name;
    const char* text;
    bool loads;
    int width, height;
    std::vector<CellExpectation> cells;  // aux1, tile, aux3, aux4, occupant, terrain
};

// Numbers follow C's rules: 010 is 8 and 0x1F is 31, while 08 splits into an octal 0 and a
// separate 8. Values missing at the end of the text, or after something that is no number, stay 0
// and the load still succeeds. The terrain class is the tile divided by 14, rounded toward zero:
// 40 gives 2, -13 gives 0 and -14 gives -1. Sizes that are not positive, or whose product is too
// large, are refused; 100000 x 100000 would be 10,000,000,000 cells.
const MapFileCase kMapFiles[] = {
    {"TitleWithDigitsIsSkipped",
     "12 34 title 56\n3 2\n0 5 0 0   0 5 0 0   0 17 0 0\n0 5 0 0   0 40 0 0  0 41 0 0\n",
     true, 3, 2, {{2, 0, {0, 17, 0, 0, -1, 1}}, {1, 1, {0, 40, 0, 0, -1, 2}}, {0, 1, {0, 5, 0, 0, -1, 0}}}},
    {"CSyntaxIntegers", "t\n1 1\n7 010 0x1F -3\n", true, 1, 1, {{0, 0, {7, 8, 31, -3, -1, 0}}}},
    {"RecordsSpreadOverLinesAndTrailingTextIgnored", "t\n2\n1\n1\n13 2\n3 4 5 14 6 7 junk 99\n", true, 2, 1,
     {{0, 0, {1, 13, 2, 3, -1, 0}}, {1, 0, {4, 5, 14, 6, -1, 0}}}},
    {"ShortFileLeavesTileZero", "t\n2 2\n1 20 3 4  5 6\n", true, 2, 2,
     {{0, 0, {1, 20, 3, 4, -1, 1}}, {1, 0, {5, 6, 0, 0, -1, 0}}, {1, 1, {0, 0, 0, 0, -1, 0}}}},
    {"OctalEightAndHexWithoutDigitsAndAValueCutByTheEnd", "t\n2 1\n08 0x 0x1\n-0", true, 2, 1,
     {{0, 0, {0, 8, 0, 1, -1, 0}}, {1, 0, {0, 0, 0, 0, -1, 0}}}},
    {"GarbageEndsTheRecords", "t\n2 1\n1 2 x 4  5 6 7 8\n", true, 2, 1,
     {{0, 0, {1, 2, 0, 0, -1, 0}}, {1, 0, {0, 0, 0, 0, -1, 0}}}},
    {"TileClassesTruncateTowardZero", "t\n4 1\n0 -1 0 0  0 -13 0 0  0 -14 0 0  0 300 0 0\n", true, 4, 1,
     {{0, 0, {0, -1, 0, 0, -1, 0}},
      {1, 0, {0, -13, 0, 0, -1, 0}},
      {2, 0, {0, -14, 0, 0, -1, -1}},
      {3, 0, {0, 300, 0, 0, -1, 21}}}},
    {"TitleOnly", "t\n", false, 0, 0, {}},
    {"ZeroWidth", "t\n0 5\n", false, 0, 0, {}},
    {"NegativeHeight", "t\n4 -2\n0 1 0 0\n", false, 0, 0, {}},
    {"ProductOverflows", "t\n2147483647 2147483647\n", false, 0, 0, {}},
    {"TooManyCells", "t\n100000 100000\n", false, 0, 0, {}},
};

// TileMapTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class MapFileTest : public TileMapTest, public ::testing::WithParamInterface<MapFileCase>
{
};

TEST_P(MapFileTest, ReadsCellsWithTheirTerrainClasses)
{
    const MapFileCase& c = GetParam();
    CTileMap map;
    LoadSheet(map, kTile);
    // A map loaded before must be replaced whatever the new file holds; only
    // a load that succeeds resets the scroll offset.
    ASSERT_TRUE(map.LoadMap(WriteGrid(4, 4).c_str()));
    // Two different values, neither of them 0, so that a missing reset or a mix-up of the axes
    // shows.
    map.scrollX = 2;
    map.scrollY = 1;

    EXPECT_EQ(map.LoadMap(dir.Write("map.gem", c.text).c_str()), c.loads);
    EXPECT_EQ(map.width, c.width);
    EXPECT_EQ(map.height, c.height);
    // A refused file must also drop the cells of the 4 x 4 map, leaving a null pointer and a size
    // of 0 x 0.
    EXPECT_EQ(map.cells != nullptr, c.loads);
    EXPECT_EQ(map.scrollX, c.loads ? 0 : 2);
    EXPECT_EQ(map.scrollY, c.loads ? 0 : 1);
    for (const CellExpectation& e : c.cells) {
        SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
        const MapCell* cell = map.CellAt(e.x, e.y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->aux1, e.cell.aux1);
        EXPECT_EQ(cell->tile, e.cell.tile);
        EXPECT_EQ(cell->aux3, e.cell.aux3);
        EXPECT_EQ(cell->aux4, e.cell.aux4);
        EXPECT_EQ(cell->terrain, e.cell.terrain);
    }
    // After a refused load the product is 0, so the loop never touches the null cells.
    for (int i = 0; i < map.width * map.height; ++i) EXPECT_EQ(map.cells[i].occupant, -1);
}

// The case names become part of the test names, where gtest takes only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Files, MapFileTest, ::testing::ValuesIn(kMapFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileMapTest, ALargeMapReadsEveryCell)
{
    // Far more text than the loader reads at a time.
    constexpr int kColumns = 150;
    // 150 x 120 is 18,000 records of at least 8 characters, 144,000 or more in all. A number cut
    // in two between reads would come out as a wrong tile.
    constexpr int kRows = 120;
    CTileMap map;
    LoadSheet(map, kTile);
    ASSERT_TRUE(map.LoadMap(WriteGrid(kColumns, kRows).c_str()));
    ASSERT_EQ(map.width, kColumns);
    ASSERT_EQ(map.height, kRows);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const MapCell& cell = *map.CellAt(x, y);
            // ASSERT stops at the first wrong cell; one slipped value shifts the cells after it
            // and would otherwise report thousands of failures.
            ASSERT_EQ(cell.tile, x + 2 * y) << x << "," << y;
            // The three values joined by OR are 0 only if each of them is.
            ASSERT_EQ(cell.aux1 | cell.aux3 | cell.aux4, 0) << x << "," << y;
        }
    }
}

TEST_F(TileMapTest, MissingMapFileFails)
{
    CTileMap map;
    LoadSheet(map, kTile);
    EXPECT_FALSE(map.LoadMap(dir.File("missing.gem").c_str()));
    EXPECT_EQ(map.cells, nullptr);
}

// The row depends on the sheet's width in tiles: tile 13 is in row 0 of a 14-column sheet and in
// row 13 / 2 = 6 of a 2-column one. The class is not limited to the rows the sheet has, and a map
// without a sheet still loads, with noTerrain in its cells.
TEST_F(TileMapTest, TerrainClassIsTheSheetRowOfTheTile)
{
    const std::string path = dir.Write("row.gem", "t\n4 1\n0 1 0 0  0 2 0 0  0 13 0 0  0 14 0 0\n");
    struct Sheet
    {
        const char* name;
        int columns;  // tiles per sheet row; 0 loads no sheet
        std::int32_t terrain[4];
    };
    const Sheet sheets[] = {
        {"448 pixels", kSheetColumns, {0, 0, 0, 1}},
        {"64 pixels", 2, {0, 1, 6, 7}},
        {"no sheet", 0, {CTileMap::noTerrain, CTileMap::noTerrain, CTileMap::noTerrain, CTileMap::noTerrain}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        CTileMap map;
        if (sheet.columns > 0) LoadSheet(map, kTile, sheet.columns);
        ASSERT_TRUE(map.LoadMap(path.c_str()));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(map.CellAt(x, 0)->terrain, sheet.terrain[x]);
    }
}

// The view's corner on the screen is (10 + 30, 5 + 15) = (40, 20), and it shows map cell (3, 2),
// which is tile 3 + 2 * 2 = 7.
TEST_F(TileMapTest, DrawsTheViewFromTheScrollOffset)
{
    CTileMap map;
    LoadSheet(map, kTile);
    ASSERT_TRUE(map.LoadMap(WriteGrid(10, 8).c_str()));
    map.window = MakeWindow(30, 15, 5 * kTile, 3 * kTile);
    map.scrollX = 3;
    map.scrollY = 2;
    map.Draw();

    EXPECT_EQ(map.viewColumns, 5);
    EXPECT_EQ(map.viewRows, 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            const Uint32 tile = Shown(TileColour(3 + c + 2 * (2 + r)));
            EXPECT_EQ(PixelRgb(screen, 40 + c * kTile, 20 + r * kTile), tile);
            // With the first pixel above, this last one shows that the tile fills its whole 32 x
            // 32 square.
            EXPECT_EQ(PixelRgb(screen, 40 + c * kTile + 31, 20 + r * kTile + 31), tile);
        }
    }
    EXPECT_EQ(LitPixels(), 5 * 3 * kTile * kTile);
}

// Only whole tiles count: 100 / 32 gives 3 columns and 70 / 32 gives 2 rows, which cover 96 x 64
// pixels.
TEST_F(TileMapTest, PartialTileAtTheRightEdgeIsLeftAlone)
{
    CTileMap map;
    LoadSheet(map, kTile);
    ASSERT_TRUE(map.LoadMap(WriteGrid(10, 8).c_str()));
    map.window = MakeWindow(0, 0, 100, 70);
    Fill(screen, 10, 5, 100, 70, kBlue);
    map.Draw();

    EXPECT_EQ(map.viewColumns, 3);
    EXPECT_EQ(map.viewRows, 2);
    EXPECT_EQ(PixelRgb(screen, 10 + 95, 5), Shown(TileColour(2)));
    for (int x = 96; x < 100; ++x) EXPECT_EQ(PixelRgb(screen, 10 + x, 5), kBlue);
    EXPECT_EQ(PixelRgb(screen, 10, 5 + 64), kBlue);
    // LitPixels(kBlue) counts the pixels that are not blue, so the blue ones are the rest of the
    // screen: 7000 - 6144 = 856 must be left.
    const int bluePixels = screen->w * screen->h - LitPixels(kBlue);
    EXPECT_EQ(bluePixels, 100 * 70 - 3 * 2 * kTile * kTile);
}

// The view size comes from the window, 15 columns, and not from the 2 x 2 map. At scroll -1 the
// view begins one cell before the map, so the map moves 32 pixels right and down and the cells
// outside it stay black.
TEST_F(TileMapTest, SmallMapInALargeWindowDrawsOnlyItsCells)
{
    for (const int scroll : {0, -1}) {
        SCOPED_TRACE(scroll);
        // Clears the tiles of the round before, which would otherwise be counted as lit.
        SDL_FillRect(screen, nullptr, 0);
        CTileMap map;
        LoadSheet(map, kTile);
        ASSERT_TRUE(map.LoadMap(WriteGrid(2, 2).c_str()));
        map.window = MakeWindow(0, 0, 15 * kTile, 15 * kTile);
        map.scrollX = scroll;
        map.scrollY = scroll;
        map.Draw();
        EXPECT_EQ(map.viewColumns, 15);
        const int offset = -scroll * kTile;
        EXPECT_EQ(PixelRgb(screen, 10 + offset + kTile, 5 + offset + kTile), Shown(TileColour(3)));
        EXPECT_EQ(LitPixels(), 4 * kTile * kTile);
    }
}

TEST_F(TileMapTest, MinimapDrawsTheSameGridWithItsOwnTiles)
{
    CTileMap minimap;
    LoadSheet(minimap, 4);
    ASSERT_TRUE(minimap.LoadMap(WriteGrid(10, 8).c_str()));
    minimap.window = MakeWindow(0, 0, 40, 32);
    minimap.Draw();
    // The last pixel of the last cell, (9, 7), whose tile is 9 + 2 * 7 = 23.
    EXPECT_EQ(PixelRgb(screen, 10 + 9 * 4 + 3, 5 + 7 * 4 + 3), Shown(TileColour(9 + 14)));
    EXPECT_EQ(LitPixels(), 40 * 32);
}

// Tiles -1 and 182 lie outside the range 0 to 181 given to Load. The sheet then keeps its current
// frame, so both cells repeat tile 5 from their left, until the valid tile 7 changes it.
TEST_F(TileMapTest, TileOutsideTheSheetRepeatsTheFrameDrawnBefore)
{
    CTileMap map;
    LoadSheet(map, kTile);
    const std::string path = dir.Write("holes.gem", "t\n4 1\n0 5 0 0  0 -1 0 0  0 182 0 0  0 7 0 0\n");
    ASSERT_TRUE(map.LoadMap(path.c_str()));
    map.window = MakeWindow(0, 0, 4 * kTile, kTile);
    map.Draw();
    for (const int c : {0, 1, 2}) EXPECT_EQ(PixelRgb(screen, 10 + c * kTile, 5), Shown(TileColour(5)));
    EXPECT_EQ(PixelRgb(screen, 10 + 3 * kTile, 5), Shown(TileColour(7)));
}

// Each map lacks one thing Draw needs: the window, the cells or the sheet. The single count at the
// end covers all three, because nothing clears the screen in between.
TEST_F(TileMapTest, MapWithoutWindowOrCellsDrawsNothing)
{
    CTileMap detached;
    LoadSheet(detached, kTile);
    ASSERT_TRUE(detached.LoadMap(WriteGrid(3, 3).c_str()));
    detached.Draw();

    CTileMap empty;
    LoadSheet(empty, kTile);
    EXPECT_FALSE(empty.LoadMap(dir.Write("empty.gem", "t\n0 0\n").c_str()));
    empty.window = MakeWindow(0, 0, 200, 200);
    empty.Draw();

    CTileMap sheetless;
    ASSERT_TRUE(sheetless.LoadMap(WriteGrid(3, 3).c_str()));
    sheetless.window = MakeWindow(0, 0, 200, 200);
    sheetless.Draw();
    EXPECT_EQ(LitPixels(), 0);
}

}  // namespace

TEST_F(TileMapTest, CentringTheViewKeepsItInsideTheMapAsScrollingDoes)
{
    // A window of 15 x 15 tiles; the map's size varies.
    struct Case { int columns, rows, x, y, scrollX, scrollY; };
    // The offset is the centre minus 7, half of the 15 visible tiles rounded down, kept between 0
    // and the map's size minus 15. Column 39 of 40 gives 32, cut to 25; row 20 of 40 gives 13. For
    // a map of 10 columns the upper limit would be -5, and 0 wins.
    const Case cases[] = {
        {20, 20, 10, 10, 3, 3},   // 7 cells on either side of the centre
        {20, 20, 0, 19, 0, 5},    // clamped at the top-left and bottom-right edges
        {40, 30, 39, 0, 25, 0},
        {20, 20, -50, 900, 0, 5}, // far off the map: still at the edges
        {10, 40, 9, 20, 0, 13},   // narrower than the view: its column stays 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " at " << c.x << "," << c.y);
        CTileMap map;
        LoadSheet(map, kTile);
        ASSERT_TRUE(map.LoadMap(WriteGrid(c.columns, c.rows).c_str()));
        // The 7 extra pixels make no sixteenth column: 487 / 32 is still 15.
        map.window = MakeWindow(0, 0, 15 * kTile + 7, 15 * kTile);
        // Draw has not run yet, so CentreView has to take the view size from the window itself.
        map.CentreView(c.x, c.y);
        EXPECT_EQ(map.scrollX, c.scrollX);
        EXPECT_EQ(map.scrollY, c.scrollY);
        EXPECT_EQ(map.viewColumns, 15);
    }
}
