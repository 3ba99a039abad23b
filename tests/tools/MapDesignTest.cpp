// The maps datagen draws: every cell's tile lies in the row of the terrain
// the drawing gives it, so blending the edges changes no unit's way over
// the map; only beside a road may a cell turn grass, the road's verge.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
        std::istringstream text(MakeMapFile(drawing));
        std::string title;
        std::getline(text, title);
        EXPECT_EQ(title, drawing.title);
        int width = 0, height = 0;
        ASSERT_TRUE(text >> width >> height);
        ASSERT_EQ(width, drawing.width);
        ASSERT_EQ(height, drawing.height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int aux1 = -1, tile = -1, aux3 = -1, aux4 = -1;
                ASSERT_TRUE(text >> aux1 >> tile >> aux3 >> aux4) << x << ", " << y;
                EXPECT_EQ(aux1 | aux3 | aux4, 0);
                ASSERT_GE(tile, 0);
                ASSERT_LT(tile, kTerrainRows * kTilesPerRow);
                const int drawn = LetterRow(drawing.rows[y][x]);
                const int shown = tile / kTilesPerRow;
                if (shown == drawn) continue;
                EXPECT_TRUE(shown == kGrass && BesideRoad(drawing, x, y))
                    << "cell (" << x << ", " << y << ") drawn " << drawn << " shows tile " << tile;
            }
        std::string rest;
        EXPECT_FALSE(text >> rest);
    }
}

TEST(MapDesign, ABrokenDrawingGivesNoMapFile)
{
    const char* const unevenRows[] = {"..", "."};
    const char* const unknownLetter[] = {"..", ".?"};
    EXPECT_EQ(MakeMapFile({"uneven", "t", 2, 2, unevenRows}), "");
    EXPECT_EQ(MakeMapFile({"unknown", "t", 2, 2, unknownLetter}), "");
    EXPECT_EQ(MakeMapFile({"empty", "t", 0, 0, unevenRows}), "");
}

}  // namespace
