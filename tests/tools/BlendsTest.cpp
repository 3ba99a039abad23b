// The transition tiles as datagen paints them: each corner shows the
// terrain its mask says, an edge between two corners of one terrain is that
// terrain's plain ground (so the tile meets the plain tiles without a
// seam), and the table lays every pair out in its own block of its lower
// row.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>
#include <utility>

#include "Blends.h"
#include "Noise.h"
#include "Terrain.h"

namespace {

/// Pixels from a corner that count as the corner.
constexpr int kCornerBlock = 6;
constexpr int kLast = kTilePixels - 1;

// Pixel i of an edge is (x0 + i * dx, y0 + i * dy) for i from 0 to kLast, so "east" runs down the
// column x = kLast.
struct Edge
{
    const char* name;
    int cornerA, cornerB;  ///< the CornerBit values at its ends
    int x0, y0, dx, dy;    ///< its first pixel and the step along it
};

const Edge kEdges[] = {
    {"north", kCornerNorthWest, kCornerNorthEast, 0, 0, 1, 0},
    {"south", kCornerSouthWest, kCornerSouthEast, 0, kLast, 1, 0},
    {"west", kCornerNorthWest, kCornerSouthWest, 0, 0, 0, 1},
    {"east", kCornerNorthEast, kCornerSouthEast, kLast, 0, 0, 1},
};

// The top-left pixel of a kCornerBlock x kCornerBlock square that lies flush in the tile's corner;
// bit is the mask bit that decides which terrain the square shows.
struct CornerBlock
{
    int bit;
    int x0, y0;
};

const CornerBlock kCorners[] = {
    {kCornerNorthWest, 0, 0},
    {kCornerNorthEast, kTilePixels - kCornerBlock, 0},
    {kCornerSouthWest, 0, kTilePixels - kCornerBlock},
    {kCornerSouthEast, kTilePixels - kCornerBlock, kTilePixels - kCornerBlock},
};

TEST(Blends, EveryCornerShowsItsTerrainAndEdgesOfOneTerrainAreItsPlainGround)
{
    CImage tile(kTilePixels, kTilePixels);
    for (const TerrainBlend& blend : TerrainBlends()) {
        // Masks 0 and kAllCorners would put one terrain in all four corners, which is no
        // transition, so the loop leaves both out.
        for (int mask = 1; mask < kAllCorners; ++mask) {
            SCOPED_TRACE(testing::Message() << "rows " << blend.lower << "/" << blend.upper << " mask " << mask);
            // The same image is painted over for each mask, so a pixel the painter left alone
            // would still hold the previous mask's colour when it is compared.
            PaintBlendTile(tile, blend, mask);
            for (const CornerBlock& corner : kCorners) {
                const TerrainRow terrain = (mask & corner.bit) ? blend.upper : blend.lower;
                // A block has 6 * 6 = 36 pixels, and matching * 4 >= 36 * 3 asks for at least 27
                // of them, three quarters without a fraction.
                int matching = 0;
                for (int y = corner.y0; y < corner.y0 + kCornerBlock; ++y)
                    for (int x = corner.x0; x < corner.x0 + kCornerBlock; ++x)
                        matching += tile.At(x, y) == TerrainGround(terrain, x, y);
                // Mostly: a line that wanders close to a corner may cut it.
                EXPECT_GE(matching * 4, kCornerBlock * kCornerBlock * 3) << "corner " << corner.bit;
            }
            for (const Edge& edge : kEdges) {
                const bool upperA = (mask & edge.cornerA) != 0;
                // With two terrains at its ends an edge has no single plain ground to match. For
                // the mask kCornerNorthWest alone, north and west are skipped, while south and
                // east must be the lower terrain's ground.
                if (upperA != ((mask & edge.cornerB) != 0)) continue;
                const TerrainRow terrain = upperA ? blend.upper : blend.lower;
                int differing = 0;
                for (int i = 0; i < kTilePixels; ++i) {
                    const int x = edge.x0 + i * edge.dx;
                    const int y = edge.y0 + i * edge.dy;
                    // The ground is asked for at the tile's own (x, y), so the edge has to agree
                    // pixel by pixel, not just in its overall colour.
                    differing += !(tile.At(x, y) == TerrainGround(terrain, x, y));
                }
                EXPECT_EQ(differing, 0) << edge.name << " edge";
            }
        }
    }
}

// Goes from pair and mask to column first, noting each place in taken, and then back from every
// column past the plain ones. The second pass needs the finished set: BlendAtColumn must find a
// pair for exactly the places noted.
TEST(Blends, EveryPairHasItsOwnColumnsInItsLowerRowAndEveryColumnFindsItsPair)
{
    std::set<std::pair<int, int>> taken;  // (row, column)
    for (int index = 0; index < int(TerrainBlends().size()); ++index) {
        const TerrainBlend& blend = TerrainBlends()[std::size_t(index)];
        EXPECT_NE(blend.lower, blend.upper);
        EXPECT_EQ(FindBlend(blend.lower, blend.upper), index);
        EXPECT_EQ(FindBlend(blend.upper, blend.lower), -1) << "a pair is listed both ways";
        for (int mask = 1; mask < kAllCorners; ++mask) {
            const int column = BlendColumn(index, mask);
            EXPECT_GE(column, kPlainColumns);
            EXPECT_LT(column, kTilesPerRow);
            // insert gives false for a place already noted. The lower row is part of the key, so
            // pairs with different lower rows may use the same column number.
            EXPECT_TRUE(taken.insert({blend.lower, column}).second) << "column " << column << " used twice";
            int found = 0;
            // Addresses are compared: the answer has to be this very entry of the table, not
            // another one with equal terrains.
            EXPECT_EQ(BlendAtColumn(blend.lower, column, found), &blend);
            EXPECT_EQ(found, mask);
        }
    }
    // The columns left over in a row belong to no pair.
    for (int row = 0; row < kTerrainRows; ++row)
        for (int column = kPlainColumns; column < kTilesPerRow; ++column) {
            int mask = 0;
            EXPECT_EQ(BlendAtColumn(TerrainRow(row), column, mask) != nullptr, taken.count({row, column}) == 1)
                << row << " " << column;
        }
}

TEST(Blends, TheBrushSeesPlainTilesOfItsTerrainsAndEveryTransitionButNoRoadsBridgesReefsOrPadding)
{
    const std::vector<TerrainRow> brush = BrushTerrains();
    // Only the presence of these eight is checked here; a further terrain in the list would not
    // fail the test.
    for (const TerrainRow row : {kGrass, kSand, kShallow, kDeep, kForest, kHills, kRock, kPlaza}) {
        EXPECT_NE(std::find(brush.begin(), brush.end(), row), brush.end()) << row;
    }
    int transitions = 0;
    // Tiles are numbered row by row, so the quotient by kTilesPerRow is the terrain row and the
    // remainder the column.
    for (int tile = 0; tile < kTerrainRows * kTilesPerRow; ++tile) {
        const TerrainRow row = TerrainRow(tile / kTilesPerRow);
        const int column = tile % kTilesPerRow;
        std::array<TerrainRow, 4> corners{};
        const bool shown = TileCorners(tile, corners);
        int mask = 0;
        const TerrainBlend* blend = column < kPlainColumns ? nullptr : BlendAtColumn(row, column, mask);
        // The three named rows are refused whole, their plain columns too; in the other rows only
        // a column that belongs to no pair is refused.
        if (row == kRoad || row == kBridge || row == kReef || (column >= kPlainColumns && !blend)) {
            EXPECT_FALSE(shown) << tile;
            continue;
        }
        // Stops the test here, since the comparisons below mean nothing if corners was not filled
        // in.
        ASSERT_TRUE(shown) << tile;
        if (!blend) {
            EXPECT_EQ(corners, (std::array<TerrainRow, 4>{row, row, row, row})) << tile;
            continue;
        }
        ++transitions;
        // The order of corners is fixed by these four lines: north-west, north-east, south-west,
        // south-east.
        EXPECT_EQ(corners[0], (mask & kCornerNorthWest) ? blend->upper : blend->lower) << tile;
        EXPECT_EQ(corners[1], (mask & kCornerNorthEast) ? blend->upper : blend->lower) << tile;
        EXPECT_EQ(corners[2], (mask & kCornerSouthWest) ? blend->upper : blend->lower) << tile;
        EXPECT_EQ(corners[3], (mask & kCornerSouthEast) ? blend->upper : blend->lower) << tile;
    }
    // Shows that the loop met every transition. A pair whose lower row is road, bridge or reef
    // would have been passed over above and would leave this count short.
    EXPECT_EQ(transitions, int(TerrainBlends().size()) * kBlendTiles);
    std::array<TerrainRow, 4> corners{};
    // The numbers just outside the valid range, one below the first tile and one past the last.
    EXPECT_FALSE(TileCorners(-1, corners));
    EXPECT_FALSE(TileCorners(kTerrainRows * kTilesPerRow, corners));
}

}  // namespace
