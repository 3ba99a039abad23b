// Buttons: the pressed look, the accepted area, and what each button does.
#include <SDL.h>

#include <cstdio>

#include "ui/Buttons.h"

#include "support/RecordingSink.h"
#include "ui/GameScreenFixture.h"

namespace {

// Drives the buttons of the game screen with made-up mouse events and checks the state, pixels and
// orders that follow. SetUp adds a plain button to the fixture's screen for the general rules on
// pressing, bounds and hiding; the later tests use the screen's own buttons. Send hands an event
// straight to one window, while a test that needs the way through the window tree calls root. Some
// buttons act on the press and others on the release, so several tests check the state between the
// two.
class ButtonsTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the button would be added to a screen that was not built.
        if (HasFatalFailure()) return;
        plain = Add<CButton>(root, "plain", 300, 300, 40, 20, true);
        // Blue is the look at rest and green the pressed one; the tests tell them apart by one
        // pixel.
        GiveFrames(plain, kBlue, kGreen);
    }

    // Here x and y count from the window's own top left corner, not the screen's.
    void Send(CWindow* window, Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event = MouseEvent(type, button, x, y);
        window->OnMouse(x, y, &event.button);
    }

    CButton* plain = nullptr;
};

TEST_F(ButtonsTest, AnyMouseButtonPressesAndReleasesIt)
{
    for (Uint8 button : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_MIDDLE), Uint8(SDL_BUTTON_RIGHT)}) {
        SCOPED_TRACE(int(button));
        Send(plain, SDL_MOUSEBUTTONDOWN, 5, 5, button);
        EXPECT_TRUE(plain->pressed);
        // Nothing calls Draw in between, so the pixel shows that the button repaints itself when
        // handling the event.
        EXPECT_EQ(PixelIn(plain, 5, 5), kGreen);
        Send(plain, SDL_MOUSEBUTTONUP, 5, 5, button);
        EXPECT_FALSE(plain->pressed);
        EXPECT_EQ(PixelIn(plain, 5, 5), kBlue);
    }
}

TEST_F(ButtonsTest, ReleaseOutsideLeavesTheButtonDrawnPressed)
{
    Send(plain, SDL_MOUSEBUTTONDOWN, 5, 5);
    // Sent through root with screen coordinates: the button covers 300 to 339 across, so a release
    // at 100 does not reach it and its pressed state stays.
    SDL_Event outside = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);
    root->OnMouse(100, 100, &outside.button);
    EXPECT_TRUE(plain->pressed);
    plain->Draw();
    EXPECT_EQ(PixelIn(plain, 5, 5), kGreen);

    // A release inside counts even without a press there.
    Send(plain, SDL_MOUSEBUTTONUP, 30, 10);
    EXPECT_FALSE(plain->pressed);
    EXPECT_EQ(PixelIn(plain, 5, 5), kBlue);
}

TEST_F(ButtonsTest, OnlyAPressInsideAShownButtonIsToldWithItsName)
{
    CRecordingSink sink;
    world->events = &sink;
    Send(plain, SDL_MOUSEBUTTONDOWN, 0, 5);  // outside
    Send(plain, SDL_MOUSEBUTTONUP, 5, 5);    // a release
    // The one event of the five that counts, which also shows that the right button is told like
    // the left.
    Send(plain, SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    plain->visible = false;
    Send(plain, SDL_MOUSEBUTTONDOWN, 5, 5);
    EXPECT_EQ(sink.buttons, std::vector<std::string>{"plain"});
    // The sink lives only as long as this test body, so the world must let go of it before the
    // fixture is torn down.
    world->events = nullptr;
}

TEST_F(ButtonsTest, LeftColumnTopRowAndFarEdgesAreOutside)
{
    struct Case { int x, y; bool inside; };
    // For a button of 40 x 20, x is accepted from 1 to 39 and y from 1 to 19.
    const Case cases[] = {
        {0, 5, false}, {5, 0, false}, {40, 5, false}, {5, 20, false}, {-3, 5, false},
        {1, 1, true},  {39, 19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        // Reset because an accepted press stays set and would make a later point outside look
        // accepted.
        plain->pressed = false;
        Send(plain, SDL_MOUSEBUTTONDOWN, c.x, c.y);
        EXPECT_EQ(plain->pressed, c.inside);
    }
}

TEST_F(ButtonsTest, HiddenButtonIgnoresClicksAndDrawsNothing)
{
    plain->visible = false;
    // Red is neither of the button's colours, so any drawing would show.
    Fill(screen, 300, 300, 40, 20, kRed);
    Send(plain, SDL_MOUSEBUTTONDOWN, 5, 5);
    EXPECT_FALSE(plain->pressed);
    plain->Draw();
    EXPECT_EQ(PixelIn(plain, 5, 5), kRed);
}

TEST_F(ButtonsTest, ShowMenuPressOpensTheMenuAndDropsTheSelectionBeforeRelease)
{
    const int index = SelectTank(5, 5);
    ASSERT_TRUE(move->visible);
    // Set beforehand to show that opening the menu drops the selection but leaves a pending order
    // alone.
    input->pendingOrder = ORDER_MOVE;

    Send(showMenu, SDL_MOUSEBUTTONDOWN, 5, 5);

    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(input->selectedUnit, -1);
    ExpectSelectionCleared(index);
    EXPECT_EQ(input->pendingOrder, ORDER_MOVE);
}

TEST_F(ButtonsTest, ShowMenuWithNothingSelectedOnlyOpensTheMenu)
{
    ShowMenu();
    EXPECT_TRUE(menu->visible);
    EXPECT_EQ(input->selectedUnit, -1);
}

TEST_F(ButtonsTest, CancelHidesTheMenuOnRelease)
{
    menu->visible = true;
    Send(cancel, SDL_MOUSEBUTTONDOWN, 5, 5);
    EXPECT_TRUE(menu->visible);
    Send(cancel, SDL_MOUSEBUTTONUP, 5, 5);
    EXPECT_FALSE(menu->visible);
}

TEST_F(ButtonsTest, ExitEndsTheGameOnReleaseOnly)
{
    CExitButton* exitButton = Add<CExitButton>(menu, "btnexit", 60, 10, 40, 20, true);
    // The threadsafe style starts the test program anew for the child instead of only forking, so
    // SetUp runs there again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The press too runs in the child: a press that ended the game with
    // status 0 would end it before the marker is written.
    EXPECT_EXIT(
        {
            Send(exitButton, SDL_MOUSEBUTTONDOWN, 5, 5);
            std::fputs("still running after the press\n", stderr);
            Send(exitButton, SDL_MOUSEBUTTONUP, 5, 5);
        },
        testing::ExitedWithCode(0), "still running after the press");
}

TEST_F(ButtonsTest, OrderButtonSetsThePendingOrderWithNothingSelected)
{
    // Shown by hand, since a hidden button ignores clicks.
    attack->visible = true;
    ClickOn(attack, 5, 5);
    EXPECT_EQ(input->pendingOrder, ORDER_ATTACK);
    EXPECT_EQ(input->selectedUnit, -1);
}

TEST_F(ButtonsTest, StopButtonOrdersTheSelectedUnitOnly)
{
    // A second moving tank that is not selected; it has to keep its order when the button stops
    // the first.
    const int other = SpawnTank(9, 9);
    Unit(other).GiveOrder(ORDER_MOVE, 12, 9);
    const int index = SelectTank(5, 5);
    Unit(index).GiveOrder(ORDER_MOVE, 8, 5);
    ASSERT_EQ(Unit(index).order, ORDER_MOVE);

    ClickOn(stop, 5, 5);

    EXPECT_EQ(Unit(index).order, ORDER_STOP);
    EXPECT_EQ(Unit(index).goalX, -1);
    EXPECT_EQ(Unit(other).order, ORDER_MOVE);
}

TEST_F(ButtonsTest, StopButtonWithNothingSelectedOrdersNothing)
{
    const int index = SpawnTank(9, 9);
    Unit(index).GiveOrder(ORDER_MOVE, 12, 9);
    // Click is called directly, without a mouse event, to test the action alone.
    stop->Click();
    EXPECT_EQ(Unit(index).order, ORDER_MOVE);
}

TEST_F(ButtonsTest, SpawnButtonCreatesAnUnselectedTankOnceWhileItsTileIsTaken)
{
    ClickOn(newTank, 5, 5);
    ASSERT_EQ(world->units.size(), 1u);
    EXPECT_EQ(Unit(0).typeIndex, 0);
    // The occupant is the unit's index, 0 for the first. This (5, 5) is a map cell, while the one
    // in ClickOn is a pixel of the button.
    EXPECT_EQ(world->tileMap->CellAt(5, 5)->occupant, 0);
    EXPECT_FALSE(Unit(0).selected);
    EXPECT_EQ(input->selectedUnit, -1);

    ClickOn(newTank, 5, 5);
    EXPECT_EQ(world->units.size(), 1u);
}

TEST_F(ButtonsTest, InputStateSpawnTellsWhetherAUnitWasMade)
{
    EXPECT_TRUE(input->SpawnUnit(0, 3, 3));
    EXPECT_FALSE(input->SpawnUnit(0, 3, 3));
    // Columns run from 0 to kMapSize - 1, so this is the first one off the map.
    EXPECT_FALSE(input->SpawnUnit(0, kMapSize, 3));
}

}  // namespace
