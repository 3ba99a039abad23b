// The minimap's picture of the whole map: its size and place in the panel,
// its pixels at whole pixels a cell and below one, and the mapping between
// its pixels and the cells.
#include "gfx/MinimapImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gfx/GfxTest.h"
#include "gfx/TileMap.h"

namespace {

constexpr Uint32 kRed = 0xFF0000;
constexpr Uint32 kGreen = 0x00FF00;
constexpr Uint32 kBlue = 0x0000FF;
constexpr Uint32 kWhite = 0xFFFFFF;
constexpr Uint32 kBlack = 0x000000;

// Frames of 4 x 4: 0 has a quadrant of each colour (red, green / blue,
// white), 1 is red, 2 blue, 3 black.
enum Frame { kQuadrants, kSolidRed, kSolidBlue, kSolidBlack };

Uint32 QuadrantColour(int x, int y)
{
    const Uint32 quadrants[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    return quadrants[y / 2][x / 2];
}

class MinimapImageTest : public GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string sheet = WriteBitmap("mini.bmp", 16, 4, [](int x, int y) {
            const Uint32 solid[] = {0, kRed, kBlue, kBlack};
            return x < 4 ? QuadrantColour(x, y) : solid[x / 4];
        });
        ASSERT_TRUE(map.Load(sheet.c_str(), 0, 3, 4, 4, false));
    }

    /// Gives the map columns x rows cells showing tiles, row by row.
    void SetCells(int columns, int rows, const std::vector<int>& tiles)
    {
        map.width = columns;
        map.height = rows;
        map.cells = std::make_unique<MapCell[]>(std::size_t(columns) * rows);
        for (int i = 0; i < columns * rows; ++i) map.cells[i].tile = tiles[std::size_t(i) % tiles.size()];
    }

    /// Pixel (x, y) of the picture as 0xRRGGBB.
    Uint32 At(int x, int y) { return PixelRgb(image.surface, x, y); }

    /// Every channel of the picture's pixel within a 16-bit step of rgb.
    void ExpectNear(int x, int y, Uint32 rgb)
    {
        const Uint32 got = At(x, y);
        for (int shift : {16, 8, 0}) {
            EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)), 8)
                << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not near " << rgb;
        }
    }

    CTileMap map;
    CMinimapImage image;
};

TEST_F(MinimapImageTest, PlacesThePictureCentredAtTheLargestWholePixelsACellOrBelowOne)
{
    struct Case { const char* what; int columns, rows, panelW, panelH; int width, height, left, top; };
    const Case cases[] = {
        {"4 pixels a cell, filling the panel", 2, 2, 8, 8, 8, 8, 0, 0},
        {"the narrower side decides", 2, 2, 5, 9, 4, 4, 0, 2},
        {"a wide map: whole pixels, centred", 4, 2, 10, 10, 8, 4, 1, 3},
        {"one pixel a cell", 4, 4, 5, 4, 4, 4, 0, 0},
        {"below one pixel, wide", 12, 6, 4, 4, 4, 2, 0, 1},
        {"below one pixel, tall", 2, 8, 4, 4, 1, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCells(c.columns, c.rows, {kSolidRed});
        ASSERT_TRUE(image.Build(map, map, c.panelW, c.panelH));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.left, c.left);
        EXPECT_EQ(image.top, c.top);
        ASSERT_NE(image.surface, nullptr);
        EXPECT_EQ(image.surface->w, c.width);
        EXPECT_EQ(image.surface->h, c.height);
    }
}

TEST_F(MinimapImageTest, CellsOfWholePixelsShowTheirTileShrunkToThatSize)
{
    SetCells(2, 1, {kQuadrants, kSolidBlue});
    ASSERT_TRUE(image.Build(map, map, 8, 4));  // 4 pixels a cell: the tiles as they are
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, y), QuadrantColour(x, y)) << x << "," << y;
        EXPECT_EQ(At(4, y), kBlue);
        EXPECT_EQ(At(7, y), kBlue);
    }

    ASSERT_TRUE(image.Build(map, map, 4, 2));  // 2 pixels a cell: each pixel one quadrant
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(1, 0), kGreen);
    EXPECT_EQ(At(0, 1), kBlue);
    EXPECT_EQ(At(1, 1), kWhite);
    EXPECT_EQ(At(2, 0), kBlue);

    ASSERT_TRUE(image.Build(map, map, 2, 1));  // 1 pixel a cell: the tile's mean
    ExpectNear(0, 0, 0x7F7F7F);
    EXPECT_EQ(At(1, 0), kBlue);
}

TEST_F(MinimapImageTest, BelowOnePixelACellEachPixelTakesTheMeanOfTheCellsItCovers)
{
    // 12 x 6 cells in 4 x 2 pixels: 3 x 3 cells a pixel, red on the left
    // half, blue on the right, and one black cell in the top-left corner.
    std::vector<int> tiles;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 12; ++column) tiles.push_back(column < 6 ? kSolidRed : kSolidBlue);
    }
    tiles[0] = kSolidBlack;
    SetCells(12, 6, tiles);
    ASSERT_TRUE(image.Build(map, map, 4, 4));
    ExpectNear(0, 0, 0xE20000);  // 8 red cells and 1 black
    EXPECT_EQ(At(1, 0), kRed);
    EXPECT_EQ(At(0, 1), kRed);
    EXPECT_EQ(At(2, 0), kBlue);
    EXPECT_EQ(At(3, 1), kBlue);
}

TEST_F(MinimapImageTest, ATileOutsideTheSheetRepeatsTheCellBeforeIt)
{
    SetCells(4, 1, {kSolidBlue, 99, -1, kSolidRed});
    ASSERT_TRUE(image.Build(map, map, 16, 4));
    EXPECT_EQ(At(0, 0), kBlue);
    EXPECT_EQ(At(5, 0), kBlue);
    EXPECT_EQ(At(9, 0), kBlue);
    EXPECT_EQ(At(13, 0), kRed);
}

TEST_F(MinimapImageTest, MapsPanelPixelsToCellsAndBackClampedToTheMap)
{
    SetCells(4, 2, {kSolidRed});
    ASSERT_TRUE(image.Build(map, map, 10, 10));  // 8 x 4 pixels at (1, 3)
    struct Case { int x, y, column, row; bool covered; };
    const Case cases[] = {
        {1, 3, 0, 0, true}, {2, 4, 0, 0, true}, {3, 5, 1, 1, true}, {8, 6, 3, 1, true},
        {0, 0, 0, 0, false}, {9, 7, 3, 1, false}, {-40, 500, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(image.ColumnAt(c.x), c.column);
        EXPECT_EQ(image.RowAt(c.y), c.row);
        EXPECT_EQ(image.Covers(c.x, c.y), c.covered);
    }
    EXPECT_EQ(image.PixelX(0), 1);
    EXPECT_EQ(image.PixelX(3), 7);
    EXPECT_EQ(image.PixelX(4), 9) << "one past the last column is the far edge";
    EXPECT_EQ(image.PixelY(2), 7);

    // Below one pixel a cell, a pixel names the first cell it covers.
    SetCells(12, 6, {kSolidRed});
    ASSERT_TRUE(image.Build(map, map, 4, 4));
    EXPECT_EQ(image.ColumnAt(1), 3);
    EXPECT_EQ(image.RowAt(2), 3);
    EXPECT_EQ(image.PixelX(5), 1);
}

TEST_F(MinimapImageTest, NoPictureWithoutCellsTilesOrRoom)
{
    SetCells(2, 2, {kSolidRed});
    EXPECT_FALSE(image.Build(map, map, 0, 8));
    EXPECT_EQ(image.surface, nullptr);
    EXPECT_FALSE(image.Covers(0, 0));
    EXPECT_FALSE(image.Build(map, map, 65535, 65535)) << "a picture of 65534 x 65534 pixels";
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.Build(map, map, 2048, 2048)) << "the largest picture held";

    CTileMap noSheet;
    noSheet.width = noSheet.height = 2;
    noSheet.cells = std::make_unique<MapCell[]>(4);
    EXPECT_FALSE(image.Build(noSheet, noSheet, 8, 8));

    map.cells.reset();
    EXPECT_FALSE(image.Build(map, map, 8, 8));
    EXPECT_EQ(image.surface, nullptr);
}

}  // namespace
