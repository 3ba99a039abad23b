// The minimap panel: draws its own small map while visible, never its own
// image.
#include "ui/MinimapPanel.h"

#include "ui/GameScreenFixture.h"

namespace {

class MinimapPanelTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        panel = Add<CMinimapPanel>(status, "minimap", 16, 300, 40, 40, true);
        GiveFrames(panel, kBlue, kBlue);
        LoadSheet(minimap, "minitiles.bmp", 4, 4, {kGreen});
        minimap.width = minimap.height = 2;
        minimap.cells = std::make_unique<MapCell[]>(4);
        minimap.window = panel;
    }

    CMinimapPanel* panel = nullptr;
    CTileMap minimap;
};

TEST_F(MinimapPanelTest, DrawsItsMapOnlyWhileVisibleAndHoldingOne)
{
    panel->Draw();
    EXPECT_EQ(PixelIn(panel, 0, 0), kBlack) << "no map yet: nothing, not its own image";

    panel->minimap = &minimap;
    panel->visible = false;
    panel->Draw();
    EXPECT_EQ(PixelIn(panel, 0, 0), kBlack);

    panel->visible = true;
    panel->Draw();
    EXPECT_EQ(PixelIn(panel, 7, 7), kGreen);
    EXPECT_EQ(PixelIn(panel, 8, 8), kBlack);
}

}  // namespace
