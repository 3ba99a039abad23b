// Where a sound is heard: full inside the view and quieter beyond it,
// panned by its column, scaled by the player's volume.
#include <gtest/gtest.h>

#include "audio/SoundPlacement.h"

namespace {

// A view of 10 x 8 tiles from column 20, row 30: its middle lies between
// columns 24 and 25, half its width is 5 columns, and a side keeps at least
// 0.35 of full (89 of 255).
constexpr MapView kView{20, 30, 10, 8};

TEST(SoundPlacement, LevelFallsOutsideTheViewAndPanFollowsTheColumn)
{
    const struct
    {
        const char* name;
        int x, y, volume;
        SoundPlacement expected;
    } cases[] = {
        {"right of the middle of the view", 25, 33, 100, {128, 238, 255}},
        {"the view's left column", 20, 33, 100, {128, 255, 106}},
        {"the view's right column", 29, 33, 100, {128, 106, 255}},
        {"just below the view", 25, 38, 100, {64, 238, 255}},
        {"one tile left of the view", 19, 33, 100, {64, 255, 89}},
        {"far beyond the view", 200, 33, 100, {26, 89, 255}},
        {"at half volume", 20, 33, 50, {64, 255, 106}},
        {"muted by volume", 25, 33, 0, {0, 238, 255}},
        {"no tile: centred and full", -1, -1, 100, {128, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceSound(kView, c.x, c.y, c.volume), c.expected);
    }
}

TEST(SoundPlacement, AViewNotYetDrawnStillGivesASound)
{
    const SoundPlacement placement = PlaceSound(MapView{0, 0, 0, 0}, 0, 0, 100);
    EXPECT_EQ(placement.volume, 128);
    EXPECT_GT(placement.left, 0);
    EXPECT_GT(placement.right, 0);
}

}  // namespace
