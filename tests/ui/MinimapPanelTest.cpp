// The minimap panel: from the top-left cell, drawing its own small map while
// visible and never its own image; with the wholemap key, the whole map with
// the playfield's view and the units, and a left press that moves the view.
#include "ui/MinimapPanel.h"

#include "ui/GameScreenFixture.h"

namespace {

// Draws the panel and reads pixels back from the screen, or hands it mouse input and reads the
// scroll of the world's tile map. This fixture gives a 40 x 40 panel a 2 x 2 map and leaves
// wholeMap unset; WholeMinimapTest uses the 80 x 80 whole-map panel instead. Presses go to OnMouse
// in panel pixels, whereas DragTo takes screen pixels.
class MinimapPanelTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the panel would be added to a tree that may not be built.
        if (HasFatalFailure()) return;
        panel = Add<CMinimapPanel>(status, "minimap", 16, 300, 40, 40, true);
        // Blue is expected in no test, so the panel's own image would show up at once if it were
        // drawn.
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
    // Two cells of 4 pixels cover 0 to 7, so (7, 7) is the map's last pixel and (8, 8) the first
    // beyond it.
    EXPECT_EQ(PixelIn(panel, 7, 7), kGreen);
    EXPECT_EQ(PixelIn(panel, 8, 8), kBlack);
}

TEST_F(MinimapPanelTest, WithoutTheKeyAClickChangesNothing)
{
    panel->SetMinimap(&minimap);
    ASSERT_FALSE(panel->wholeMap);
    ClickOn(panel, 20, 20);
    EXPECT_FALSE(panel->dragging);
    EXPECT_EQ(world->tileMap->scrollX, 0);
    EXPECT_EQ(world->tileMap->scrollY, 0);
    EXPECT_EQ(panel->image.surface, nullptr) << "no picture is made for it";
}

TEST_F(MinimapPanelTest, TheWholemapKeyOfItsOwnSectionSwitchesTheWholeMapOn)
{
    struct Case { const char* what; const char* keys; bool wholeMap; };
    const Case cases[] = {
        {"no key", "", false},
        {"1", "wholemap = 1\n", true},
        {"0", "wholemap = 0\n", false},
        {"any value but 0", "wholemap = 0x10\n", true},
        {"not a number", "wholemap = yes\n", false},
        {"glued to its equals sign", "wholemap= 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The section after it always sets wholemap = 1, so a search running past the end of
        // [minimap] would turn the "no key" case true.
        const std::string file = files.Write(
            "windows.dat", std::string("layout\n[minimap]\nx = 1\ny = 2\nw = 40\nh = 40\nvisible = 1\nframecount = 0\n") +
                               c.keys + "[other]\nwholemap = 1\n");
        CMinimapPanel loaded(screen);
        EXPECT_TRUE(loaded.Load(file.c_str(), "minimap"));
        EXPECT_EQ(loaded.wholeMap, c.wholeMap);
        EXPECT_EQ(loaded.w, 40) << "the window keys are read as for every window";
    }
}

class WholeMinimapTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        panel = AddWholeMinimap();
    }

    /// The colour a dot is drawn in, as the 16-bit screen holds it.
    Uint32 DotColour(const CUnit& unit) const
    {
        const SDL_Color colour = MinimapDotColour(unit);
        Uint8 r = 0, g = 0, b = 0;
        // Mapping to the screen's format and back loses the same low bits as drawing does, so the
        // result can be compared with PixelIn.
        SDL_GetRGB(SDL_MapRGB(screen->format, colour.r, colour.g, colour.b), screen->format, &r, &g, &b);
        return Uint32(r) << 16 | Uint32(g) << 8 | b;
    }

    void Press(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, button, x, y);
        panel->OnMouse(x, y, &down.button);
    }

    CMinimapPanel* panel = nullptr;
};

TEST_F(WholeMinimapTest, DrawsTheMapTheViewFollowingTheScrollAndADotForEveryUnit)
{
    // At 4 pixels a cell, cell (10, 12) covers (40, 48) to (43, 51), inside the view's outline and
    // clear of its lines.
    const int tank = SpawnTank(10, 12);
    panel->Draw();
    // The view: 15 x 15 cells from the top-left corner, 60 x 60 pixels.
    EXPECT_EQ(PixelIn(panel, 0, 0), kWhite);
    EXPECT_EQ(PixelIn(panel, 59, 30), kWhite);
    EXPECT_EQ(PixelIn(panel, 30, 59), kWhite);
    EXPECT_EQ(PixelIn(panel, 30, 30), kGreen);
    EXPECT_EQ(PixelIn(panel, 60, 10), kGreen);
    EXPECT_EQ(PixelIn(panel, 79, 79), kGreen);
    // The tank: a dot over its cell, 4 pixels at 4 pixels a cell.
    EXPECT_EQ(PixelIn(panel, 40, 48), DotColour(Unit(tank)));
    EXPECT_EQ(PixelIn(panel, 43, 51), DotColour(Unit(tank)));
    EXPECT_EQ(PixelIn(panel, 44, 51), kGreen);
    EXPECT_NE(DotColour(Unit(tank)), kGreen);

    world->tileMap->scrollX = 5;
    world->tileMap->scrollY = 2;
    world->RemoveUnit(tank);
    panel->Draw();
    // Scrolled to (5, 2), the outline starts at (20, 8) and its last pixel is (79, 67), so (19, 8)
    // and (50, 68) lie just outside.
    EXPECT_EQ(PixelIn(panel, 19, 8), kGreen);
    EXPECT_EQ(PixelIn(panel, 20, 8), kWhite);
    EXPECT_EQ(PixelIn(panel, 79, 67), kWhite);
    EXPECT_EQ(PixelIn(panel, 50, 68), kGreen);
    EXPECT_EQ(PixelIn(panel, 40, 48), kGreen) << "a removed unit leaves no dot";

    panel->visible = false;
    // Wipes the earlier drawing, which would otherwise still be there and hide whether the
    // invisible panel drew.
    SDL_FillRect(screen, nullptr, 0);
    panel->Draw();
    EXPECT_EQ(PixelIn(panel, 30, 30), kBlack);
}

// The view is 15 cells wide on a 20-cell map, so the scroll runs from 0 to 5 and centring puts it
// 7 cells before the pressed one. Pixel 40 is cell 10, giving 3; pixel 63 is cell 15, giving 8,
// cut to 5.
TEST_F(WholeMinimapTest, ALeftPressCentresTheViewOnTheCellClampedToTheMap)
{
    struct Case { int x, y, scrollX, scrollY; };
    const Case cases[] = {
        {40, 40, 3, 3},  // cell (10, 10)
        {2, 77, 0, 5},   // cells (0, 19): the view stays inside the map
        {63, 1, 5, 0},   // cells (15, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // No case expects 1, so an axis the press failed to set would show.
        world->tileMap->scrollX = world->tileMap->scrollY = 1;
        Press(c.x, c.y);
        EXPECT_EQ(world->tileMap->scrollX, c.scrollX);
        EXPECT_EQ(world->tileMap->scrollY, c.scrollY);
        EXPECT_TRUE(panel->dragging);
        // The last argument ends the drag, so the next case starts without one.
        panel->DragTo(0, 0, true);
        EXPECT_FALSE(panel->dragging);
    }
}

TEST_F(WholeMinimapTest, OtherButtonsReleasesAndTheEdgeRowStartNoDrag)
{
    world->tileMap->scrollX = world->tileMap->scrollY = 1;
    Press(40, 40, SDL_BUTTON_RIGHT);
    SDL_Event up = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 40);
    panel->OnMouse(40, 40, &up.button);
    // Column 0 is the panel's edge, and row 80 is one past its last row, 79.
    Press(0, 40);
    Press(40, 80);
    EXPECT_FALSE(panel->dragging);
    // A held drag would centre on cell (10, 10) here and scroll to (3, 3).
    panel->DragTo(480 + 40, 300 + 40, false);
    EXPECT_EQ(world->tileMap->scrollX, 1) << "no drag is held";
    EXPECT_EQ(world->tileMap->scrollY, 1);
}

TEST_F(WholeMinimapTest, ADragFollowsTheMouseToTheEdgeCellsOffThePanel)
{
    Press(8, 8);  // cell (2, 2)
    EXPECT_EQ(world->tileMap->scrollX, 0);
    // The panel's corner is at screen pixel (480, 300), added here because DragTo takes screen
    // positions.
    panel->DragTo(480 + 48, 300 + 60, false);  // cell (12, 15)
    EXPECT_EQ(world->tileMap->scrollX, 5);
    EXPECT_EQ(world->tileMap->scrollY, 5);
    panel->DragTo(480 + 36, 300 + 32, false);  // cell (9, 8)
    EXPECT_EQ(world->tileMap->scrollX, 2);
    EXPECT_EQ(world->tileMap->scrollY, 1);
    // The releasing call still moves the view before the drag ends: x is clamped to column 0 and y
    // to row 19, whose scroll of 12 is cut to 5.
    panel->DragTo(10, 470, true);  // far left, far down: cell (0, 19)
    EXPECT_EQ(world->tileMap->scrollX, 0);
    EXPECT_EQ(world->tileMap->scrollY, 5);
    EXPECT_FALSE(panel->dragging);
}

}  // namespace
