// Selecting and deselecting a unit: its flag, the info panel texts, the
// type's order buttons, and a selection whose unit leaves the world.
#include "support/RecordingSink.h"
#include "ui/GameScreenFixture.h"

namespace {

using SelectionTest = GameScreenTest;

TEST_F(SelectionTest, SelectShowsTheListedButtonsAndDeselectHidesOnlyThose)
{
    // Being visible before the selection, this button would reveal a deselection that hides every
    // order button instead of the listed ones.
    attack->visible = true;  // not listed by the tank: never touched
    const int index = SelectTank(2, 3);

    EXPECT_TRUE(Unit(index).selected);
    EXPECT_EQ(info->shownUnit, index);
    EXPECT_STREQ(info->unitName, "Tank");
    EXPECT_STREQ(info->healthText, "10/10");
    EXPECT_TRUE(move->visible);
    EXPECT_TRUE(stop->visible);
    EXPECT_TRUE(attack->visible);

    world->DeselectUnit(index);

    ExpectSelectionCleared(index);
    EXPECT_TRUE(attack->visible);
}

TEST_F(SelectionTest, SelectingTellsTheUnitsTypeAndTileAndAFreeSlotTellsNothing)
{
    const int index = world->SpawnUnit(0, 4, 6);
    CRecordingSink sink;
    // The sink is attached after the spawn, so the list holds only what the two selections report.
    world->events = &sink;
    // Only one unit was spawned, so the next slot is free. The refused call comes first, and the
    // single entry expected below proves that it reported nothing.
    EXPECT_FALSE(world->SelectUnit(index + 1));
    EXPECT_TRUE(world->SelectUnit(index));
    EXPECT_EQ(sink.heard, (std::vector<Heard>{{GameEventKind::unitSelected, 0, 4, 6}}));
    // The sink is a local while the world belongs to the fixture, so the pointer is taken back
    // before the sink goes out of scope.
    world->events = nullptr;
}

TEST_F(SelectionTest, LongNamesAndHealthTextsAreCutToNineCharacters)
{
    // The health text is health, a slash and maxhealth, cut after nine characters: 123456/1234567
    // becomes 123456/12, and for -2147483647 the cut falls before the slash, with the minus sign
    // counted.
    struct Case { const char* name; int maxhealth; int health; const char* shownName; const char* shownHealth; };
    const Case cases[] = {
        {"Dreadnought", 10, 10, "Dreadnoug", "10/10"},
        {"Ninechars", 99999, 9999, "Ninechars", "9999/9999"},
        {"Tank", 1234567, 123456, "Tank", "123456/12"},
        {"Tank", 10, -2147483647, "Tank", "-21474836"},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyText(tank->name, c.name);
        // The maximum is set on the type and the current health on the unit. Both must be in place
        // before SelectUnit, which makes the text.
        tank->maxhealth = c.maxhealth;
        // Earlier units stay in the world, so each case takes the next tile of row 0.
        const int index = SpawnTank(x++, 0);
        Unit(index).health = c.health;
        world->SelectUnit(index);
        EXPECT_STREQ(info->unitName, c.shownName);
        EXPECT_STREQ(info->healthText, c.shownHealth);
        world->DeselectUnit(index);
    }
}

TEST_F(SelectionTest, RemovingTheSelectedUnitDropsTheSelection)
{
    // Blue is the panel's own image and red the tank's picture, so one pixel tells which of them
    // was drawn.
    GiveFrames(info, kBlue, kBlue);
    LoadSheet(tank->infopal, "tankinfo.bmp", 128, 128, {kRed});
    const int index = SelectTank(4, 4);
    input->pendingOrder = ORDER_MOVE;

    // No DeselectUnit comes before this call; the removal itself has to clear the selection, the
    // panel and the buttons.
    world->RemoveUnit(index);

    EXPECT_EQ(input->selectedUnit, -1);
    ExpectSelectionCleared(index);
    info->Draw();
    EXPECT_EQ(PixelIn(info, 10, 10), kBlue);
}

TEST_F(SelectionTest, ANewUnitInTheFreedSlotIsNotTakenForTheOldSelection)
{
    const int index = SelectTank(4, 4);
    input->pendingOrder = ORDER_MOVE;
    world->RemoveUnit(index);
    // The test depends on the slot being used again: with another index, a stale selection could
    // not hit the new unit.
    ASSERT_EQ(SpawnTank(6, 6), index);

    // A pending-order click on an empty tile, the stop button, the right
    // button and the menu: none of them reaches the new unit.
    SDL_Event left = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9 * 32 + 5, 9 * 32 + 5);
    // Pixel 9 * 32 + 5 = 293 lies in tile (9, 9), away from the new unit on (6, 6). A leftover
    // selection with its pending move would send that unit there.
    playfield->OnMouse(left.button.x, left.button.y, &left.button);
    stop->Click();
    SDL_Event right = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 40, 40);
    playfield->OnMouse(40, 40, &right.button);
    ShowMenu();

    EXPECT_EQ(Unit(index).order, ORDER_NONE);
    EXPECT_FALSE(Unit(index).selected);
    EXPECT_EQ(input->selectedUnit, -1);
}

TEST_F(SelectionTest, RemovingAnotherUnitKeepsTheSelection)
{
    const int index = SelectTank(4, 4);
    const int other = SpawnTank(8, 8);
    world->RemoveUnit(other);
    EXPECT_EQ(input->selectedUnit, index);
    EXPECT_EQ(info->shownUnit, index);
    EXPECT_TRUE(move->visible);
}

}  // namespace
