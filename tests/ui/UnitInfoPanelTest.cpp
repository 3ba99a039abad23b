// The unit info panel: the shown type's picture at the corner, the name and
// health lines below it, and the health text kept from the selection.
#include "ui/GameScreenFixture.h"

namespace {

constexpr int kGlyph = 8;  // the fixture font's glyph size

class UnitInfoPanelTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        LoadFont();
        GiveFrames(info, kBlue, kBlue);
        LoadSheet(tank->infopal, "tankinfo.bmp", 128, 128, {kRed});
    }
};

TEST_F(UnitInfoPanelTest, DrawsThePictureAtTheCornerAndTwoLinesAt98Below)
{
    SelectTank(1, 1);  // "Tank" over "10/10"
    info->Draw();

    EXPECT_EQ(PixelIn(info, 0, 0), kRed);
    EXPECT_EQ(PixelIn(info, 127, 127), kRed);
    EXPECT_EQ(PixelIn(info, 128, 0), kBlack);

    // The name: four glyphs from (2, 98).
    EXPECT_EQ(PixelIn(info, 2, 98), kWhite);
    EXPECT_EQ(PixelIn(info, 1, 98), kRed);
    EXPECT_EQ(PixelIn(info, 2, 97), kRed);
    EXPECT_EQ(PixelIn(info, 2 + 4 * kGlyph - 1, 98), kWhite);
    EXPECT_EQ(PixelIn(info, 2 + 4 * kGlyph, 98), kRed);

    // The health: five glyphs from (2, 98 + the line height).
    EXPECT_EQ(PixelIn(info, 2 + 4 * kGlyph, 98 + kGlyph - 1), kRed);
    EXPECT_EQ(PixelIn(info, 2 + 4 * kGlyph, 98 + kGlyph), kWhite);
    EXPECT_EQ(PixelIn(info, 2 + 5 * kGlyph, 98 + kGlyph), kRed);
    EXPECT_EQ(PixelIn(info, 2, 98 + 2 * kGlyph), kRed);
}

TEST_F(UnitInfoPanelTest, WithNothingShownDrawsItsOwnImageAndNoText)
{
    info->Draw();
    EXPECT_EQ(PixelIn(info, 0, 0), kBlue);
    EXPECT_EQ(PixelIn(info, 2, 98), kBlue);
    EXPECT_EQ(PixelIn(info, 2, 98 + kGlyph), kBlue);
}

TEST_F(UnitInfoPanelTest, HealthTextKeepsTheValueOfTheSelection)
{
    const int index = SelectTank(1, 1);
    Unit(index).health = 5;
    info->Draw();
    EXPECT_STREQ(info->healthText, "10/10");

    world->DeselectUnit(index);
    world->SelectUnit(index);
    EXPECT_STREQ(info->healthText, "5/10");
}

}  // namespace
