// The playfield's mouse handling: selection with the left button while
// nothing is selected, the pending order on the clicked tile, deselection
// with the right button, and clicks that address no tile.
#include "ui/GameScreenFixture.h"

namespace {

constexpr int kTile = 32;

class PlayfieldTest : public GameScreenTest
{
protected:
    /// A mouse event at the middle of the view's tile (column, row).
    void Release(int column, int row, Uint8 button = SDL_BUTTON_LEFT)
    {
        ReleaseAt(column * kTile + kTile / 2, row * kTile + kTile / 2, button);
    }

    void ReleaseAt(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event = MouseEvent(SDL_MOUSEBUTTONUP, button, x, y);
        playfield->OnMouse(x, y, &event.button);
    }

    void Press(int column, int row, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event event = MouseEvent(SDL_MOUSEBUTTONDOWN, button, column * kTile + 16, row * kTile + 16);
        playfield->OnMouse(event.button.x, event.button.y, &event.button);
    }
};

TEST_F(PlayfieldTest, DrawsTheMapThenTheUnitsOverIt)
{
    LoadSheet(*world->tileMap, "tiles.bmp", kTile, kTile, {kGreen});
    LoadSheet(tank->palette, "tank.bmp", kTile, kTile, {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kRed});
    world->tileMap->scrollX = 1;
    SpawnTank(2, 1);

    playfield->Draw();

    EXPECT_EQ(PixelIn(playfield, 0, 0), kGreen);
    EXPECT_EQ(PixelIn(playfield, kTile + 5, kTile + 5), kRed);
    EXPECT_EQ(PixelIn(playfield, 2 * kTile + 5, kTile + 5), kGreen);
}

TEST_F(PlayfieldTest, LeftReleaseSelectsOnlyWhileNothingIsSelected)
{
    const int first = SpawnTank(2, 3);
    const int second = SpawnTank(6, 3);
    input->pendingOrder = ORDER_ATTACK;

    Press(2, 3);
    EXPECT_EQ(input->selectedUnit, -1);

    Release(2, 3);
    EXPECT_EQ(input->selectedUnit, first);
    EXPECT_TRUE(Unit(first).selected);
    EXPECT_EQ(info->shownUnit, first);
    EXPECT_EQ(input->pendingOrder, ORDER_NONE);

    // With no pending order, a click on another unit neither selects nor orders.
    Release(6, 3);
    EXPECT_EQ(input->selectedUnit, first);
    EXPECT_FALSE(Unit(second).selected);
    EXPECT_EQ(Unit(first).order, ORDER_NONE);
}

TEST_F(PlayfieldTest, LeftReleaseOnAnEmptyTileSelectsNothing)
{
    SpawnTank(2, 3);
    Release(3, 3);
    EXPECT_EQ(input->selectedUnit, -1);
    EXPECT_EQ(info->shownUnit, -1);
}

TEST_F(PlayfieldTest, MoveButtonThenTwoClicksGivesTwoMoveOrders)
{
    const int index = SpawnTank(2, 3);
    Release(2, 3);
    ASSERT_TRUE(move->visible);
    ClickOn(move, 5, 5);
    ASSERT_EQ(input->pendingOrder, ORDER_MOVE);

    Release(8, 3);
    EXPECT_EQ(Unit(index).order, ORDER_MOVE);
    EXPECT_EQ(Unit(index).goalX, 8);
    EXPECT_EQ(Unit(index).goalY, 3);

    Release(9, 7);
    EXPECT_EQ(Unit(index).order, ORDER_MOVE);
    EXPECT_EQ(Unit(index).goalX, 9);
    EXPECT_EQ(Unit(index).goalY, 7);
    EXPECT_EQ(input->pendingOrder, ORDER_MOVE);
    EXPECT_EQ(input->selectedUnit, index);
}

TEST_F(PlayfieldTest, RightReleaseDeselectsAndTheMiddleButtonDoesNothing)
{
    const int index = SpawnTank(2, 3);
    Release(2, 3);

    Release(2, 3, SDL_BUTTON_MIDDLE);
    Press(4, 4, SDL_BUTTON_RIGHT);
    EXPECT_EQ(input->selectedUnit, index);

    Release(4, 4, SDL_BUTTON_RIGHT);
    EXPECT_EQ(input->selectedUnit, -1);
    ExpectSelectionCleared(index);

    // Nothing selected: the right button changes nothing.
    Release(4, 4, SDL_BUTTON_RIGHT);
    EXPECT_EQ(input->selectedUnit, -1);
}

TEST_F(PlayfieldTest, ScrolledViewAddressesTheTileUnderThePixel)
{
    world->tileMap->scrollX = 3;
    world->tileMap->scrollY = 2;
    const int index = SpawnTank(4, 4);
    ReleaseAt(40, 70);
    EXPECT_EQ(input->selectedUnit, index);
}

TEST_F(PlayfieldTest, ClicksThatAddressNoTileDoNothing)
{
    // 15 whole tiles and a 10-pixel strip, over a map 16 columns wide.
    playfield->w = 15 * kTile + 10;
    world->tileMap->width = 16;
    const int beyondStrip = SpawnTank(15, 1);
    const int index = SpawnTank(2, 2);

    ReleaseAt(15 * kTile + 5, kTile + 5);
    EXPECT_EQ(input->selectedUnit, -1) << "the strip reached tile 15";
    EXPECT_FALSE(Unit(beyondStrip).selected);

    Release(2, 2);
    input->pendingOrder = ORDER_MOVE;
    Release(6, 2);
    ASSERT_EQ(Unit(index).goalX, 6);

    world->tileMap->scrollY = kMapSize - 2;  // rows 2 and below lie outside
    ReleaseAt(15 * kTile + 5, 5);
    Release(3, 4);
    EXPECT_EQ(Unit(index).order, ORDER_MOVE);
    EXPECT_EQ(Unit(index).goalX, 6);
    EXPECT_EQ(Unit(index).goalY, 2);
}

TEST_F(PlayfieldTest, MapWithoutTileSizeTakesNoLeftClickButStillDeselects)
{
    const int index = SpawnTank(0, 0);
    Release(0, 0);
    input->pendingOrder = ORDER_MOVE;
    world->tileMap->frameWidth = 0;
    world->tileMap->frameHeight = 0;

    Release(5, 5);
    EXPECT_EQ(Unit(index).order, ORDER_NONE);

    Release(5, 5, SDL_BUTTON_RIGHT);
    EXPECT_EQ(input->selectedUnit, -1);
}

TEST_F(PlayfieldTest, HiddenPlayfieldAndItsEdgesIgnoreClicks)
{
    SpawnTank(0, 0);
    ReleaseAt(0, 5);
    ReleaseAt(5, 0);
    EXPECT_EQ(input->selectedUnit, -1);

    playfield->visible = false;
    ReleaseAt(5, 5);
    EXPECT_EQ(input->selectedUnit, -1);

    playfield->visible = true;
    ReleaseAt(1, 1);
    EXPECT_EQ(input->selectedUnit, 0);
}

TEST_F(PlayfieldTest, AClickReachesThePlayfieldFirstThenAMenuButtonAboveIt)
{
    menu->visible = true;
    // A spawn button in the menu, over tile (8, 6), creating on that tile:
    // had the button acted first, the playfield would select the new unit.
    Add<CSpawnButton>(menu, "btnspawnhere", 60, 10, 40, 20, true, 0, 8, 6);
    SDL_Event spawnHere = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 265, 215);
    root->OnMouse(265, 215, &spawnHere.button);
    ASSERT_EQ(world->tileMap->CellAt(8, 6)->occupant, 0);
    EXPECT_EQ(input->selectedUnit, -1);

    // The cancel button lies over tile (6, 6): one release orders and closes.
    Release(8, 6);
    input->pendingOrder = ORDER_MOVE;
    SDL_Event cancelHere = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 215, 215);
    root->OnMouse(215, 215, &cancelHere.button);
    EXPECT_EQ(Unit(0).goalX, 6);
    EXPECT_EQ(Unit(0).goalY, 6);
    EXPECT_FALSE(menu->visible);
}

}  // namespace
