// The maps datagen draws: every cell's tile lies in the row of the terrain
// the drawing gives it, so blending the edges changes no unit's way over
// the map; only beside a road may a cell turn grass, the road's verge.
#include <gtest/gtest.h>

#include <optional>

#include "Blends.h"
#include "MapDesign.h"

namespace {

bool BesideRoad(const MapDrawing& drawing, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < drawing.width && ny < drawing.height &&
                LetterRow(drawing.rows[ny][nx]) == kRoad)
                return true;
        }
    return false;
}

TEST(MapDesign, EveryCellKeepsTheClassItIsDrawnWithExceptAVergeBesideARoad)
{
    for (const MapDrawing& drawing : MapDrawings()) {
        SCOPED_TRACE(drawing.name);
        const std::optional<GameMap> map = MakeGameMap(drawing);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->title, drawing.title);
        ASSERT_EQ(map->width, drawing.width);
        ASSERT_EQ(map->height, drawing.height);
        ASSERT_EQ(map->cells.size(), std::size_t(drawing.width) * std::size_t(drawing.height));
        for (int y = 0; y < drawing.height; ++y)
            for (int x = 0; x < drawing.width; ++x) {
                const MapCell& cell = map->cells[std::size_t(y * drawing.width + x)];
                EXPECT_EQ(cell.aux1 | cell.aux3 | cell.aux4, 0);
                ASSERT_GE(cell.tile, 0);
                ASSERT_LT(cell.tile, kTerrainRows * kTilesPerRow);
                const int drawn = LetterRow(drawing.rows[y][x]);
                const int shown = cell.tile / kTilesPerRow;
                if (shown == drawn) continue;
                EXPECT_TRUE(shown == kGrass && BesideRoad(drawing, x, y))
                    << "cell (" << x << ", " << y << ") drawn " << drawn << " shows tile " << cell.tile;
            }
    }
}

TEST(MapDesign, ABrokenDrawingGivesNoMap)
{
    const char* const unevenRows[] = {"..", "."};
    const char* const unknownLetter[] = {"..", ".?"};
    EXPECT_FALSE(MakeGameMap({"uneven", "t", 2, 2, unevenRows}));
    EXPECT_FALSE(MakeGameMap({"unknown", "t", 2, 2, unknownLetter}));
    EXPECT_FALSE(MakeGameMap({"empty", "t", 0, 0, unevenRows}));
}

}  // namespace
