// Group control on the playfield: a drag makes a box that selects the own
// units on the tiles it spans, shift adds and takes out, the right button
// drops all; orders reach every selected unit; the info panel and the
// order buttons show the group; a unit that leaves the world leaves the
// selection and the groups. Without the switch a drag is still a click.
#include <algorithm>
#include <vector>

#include "support/RecordingSink.h"
#include "support/TestWorld.h"
#include "ui/GameScreenFixture.h"
#include "ui/GroupControl.h"
#include "units/GroupMoves.h"
#include "units/Orders.h"

namespace {

constexpr int kTile = 32;

class GroupControlTest : public GameScreenTest
{
protected:
    void SetUp() override
    {
        GameScreenTest::SetUp();
        input->groupControl = true;
    }

    /// Left press on the middle of view tile (fromColumn, fromRow), release
    /// on pixel (toX, toY) of the playfield.
    void DragTo(int fromColumn, int fromRow, int toX, int toY)
    {
        const int x = fromColumn * kTile + kTile / 2;
        const int y = fromRow * kTile + kTile / 2;
        SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
        playfield->OnMouse(x, y, &down.button);
        SDL_Event up = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, toX, toY);
        playfield->OnMouse(toX, toY, &up.button);
    }

    void Drag(int fromColumn, int fromRow, int toColumn, int toRow)
    {
        DragTo(fromColumn, fromRow, toColumn * kTile + kTile / 2, toRow * kTile + kTile / 2);
    }

    void ClickTile(int column, int row, Uint8 button = SDL_BUTTON_LEFT)
    {
        ClickOn(playfield, column * kTile + kTile / 2, row * kTile + kTile / 2, button);
    }

    /// The selection, ascending, checked against the units' flags.
    std::vector<int> Selection()
    {
        std::vector<int> chosen = SelectedUnits(*input);
        std::sort(chosen.begin(), chosen.end());
        for (std::size_t i = 0; i < world->units.size(); ++i) {
            const bool in = std::find(chosen.begin(), chosen.end(), int(i)) != chosen.end();
            EXPECT_EQ(world->units[i].selected, in) << "unit " << i;
        }
        return chosen;
    }

    /// A second type that lists move and attack but not stop.
    int AddScoutType()
    {
        auto* scout = new CUnitType;
        CopyText(scout->name, "Scout");
        scout->typeId = 1;
        scout->maxhealth = 4;
        scout->terraincost[0] = 1.0f;
        scout->actionbuttons[0] = 1;  // btnmove
        scout->actionbuttons[2] = 1;  // btnattack
        world->unitTypes.push_back(scout);
        return 1;
    }
};

TEST_F(GroupControlTest, ABoxSelectsExactlyTheUnitsOnTheTilesItSpans)
{
    const int a = SpawnTank(2, 2);
    const int b = SpawnTank(4, 4);
    SpawnTank(5, 5);  // one beyond the corner
    SpawnTank(1, 3);  // one beside the box
    input->pendingOrder = ORDER_MOVE;

    Drag(4, 4, 2, 2);  // dragged up and left: the corners in either order
    EXPECT_EQ(Selection(), (std::vector<int>{a, b}));
    EXPECT_EQ(input->selectedUnit, a);
    EXPECT_EQ(info->shownUnit, a);
    EXPECT_STREQ(info->countText, "2 units");
    EXPECT_EQ(input->pendingOrder, ORDER_NONE);
    EXPECT_EQ(input->pressX, -1);

    // A box over empty ground drops the selection.
    Drag(8, 8, 10, 10);
    EXPECT_EQ(Selection(), std::vector<int>{});
    EXPECT_EQ(input->selectedUnit, -1);
    EXPECT_EQ(info->shownUnit, -1);
    EXPECT_STREQ(info->countText, "");
}

TEST_F(GroupControlTest, APressAndReleaseAFewPixelsApartIsStillAClick)
{
    const int a = SpawnTank(2, 2);
    SpawnTank(3, 2);
    // Four pixels off on both axes: a click on the tank, as always.
    DragTo(2, 2, 2 * kTile + kTile / 2 + kDragPixels, 2 * kTile + kTile / 2 + kDragPixels);
    EXPECT_EQ(Selection(), std::vector<int>{a});
    EXPECT_STREQ(info->countText, "");
}

TEST_F(GroupControlTest, ABoxDraggedOffThePlayfieldEndsAtItsEdge)
{
    const int a = SpawnTank(13, 1);
    const int b = SpawnTank(14, 2);
    // Released over the status panel, right of the playfield's 15 columns.
    DragTo(13, 1, 520, 2 * kTile + 5);
    EXPECT_EQ(Selection(), (std::vector<int>{a, b}));
}

TEST_F(GroupControlTest, ShiftAddsAndTakesOutWithAClickOrABox)
{
    const int a = SpawnTank(1, 1);
    const int b = SpawnTank(2, 1);
    const int c = SpawnTank(6, 6);
    const int d = SpawnTank(3, 1);
    Drag(1, 1, 2, 1);
    ASSERT_EQ(Selection(), (std::vector<int>{a, b}));

    input->shiftHeld = true;
    ClickTile(6, 6);
    EXPECT_EQ(Selection(), (std::vector<int>{a, b, c}));
    ClickTile(1, 1);  // the shown unit goes; the next one is shown
    EXPECT_EQ(Selection(), (std::vector<int>{b, c}));
    EXPECT_EQ(info->shownUnit, b);
    Drag(2, 1, 3, 1);  // b was selected and goes, d was not and comes
    EXPECT_EQ(Selection(), (std::vector<int>{c, d}));

    // Shift on empty ground is a plain click: with no order chosen, nothing.
    ClickTile(9, 9);
    EXPECT_EQ(Selection(), (std::vector<int>{c, d}));

    input->shiftHeld = false;
    ClickTile(5, 5, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Selection(), std::vector<int>{});
    EXPECT_FALSE(move->visible);
}

TEST_F(GroupControlTest, WithoutTheSwitchADragIsAClickWhereItIsReleased)
{
    input->groupControl = false;
    SpawnTank(2, 2);
    const int b = SpawnTank(4, 4);
    Drag(2, 2, 4, 4);
    EXPECT_EQ(Selection(), std::vector<int>{b});
    EXPECT_EQ(input->pressX, -1);
}

TEST_F(GroupControlTest, OrdersReachEveryUnitAndAMoveSpreadsThem)
{
    std::vector<int> tanks;
    for (int x = 1; x <= 3; ++x) tanks.push_back(SpawnTank(x, 1));
    const int target = SpawnTank(9, 9);
    Drag(1, 1, 3, 1);
    input->pendingOrder = ORDER_MOVE;

    ClickTile(6, 6);
    // The routes are planned in the turn's group step.
    GroupMoveStep(*world);
    std::vector<std::pair<int, int>> goals;
    for (const int tank : tanks) {
        EXPECT_EQ(Unit(tank).order, ORDER_MOVE);
        goals.emplace_back(Unit(tank).goalX, Unit(tank).goalY);
    }
    // The nearest, (3, 1), takes the clicked tile; the next nearest, (2, 1),
    // the first tile of the ring around it (the row above), then (1, 1).
    EXPECT_EQ(goals, (std::vector<std::pair<int, int>>{{5, 6}, {6, 5}, {6, 6}}));

    input->pendingOrder = ORDER_ATTACK;
    ClickTile(9, 9);
    for (const int tank : tanks) {
        EXPECT_EQ(Unit(tank).order, ORDER_ATTACK);
        EXPECT_EQ(Unit(tank).targetUnit, target);
    }

    stop->Click();
    for (const int tank : tanks) EXPECT_EQ(Unit(tank).order, ORDER_STOP);
}

TEST_F(GroupControlTest, TheButtonsShownAreThoseEveryTypeHas)
{
    const int scoutType = AddScoutType();
    const int tank = SpawnTank(1, 1);
    const int scout = world->SpawnUnit(scoutType, 2, 1);
    Drag(1, 1, 2, 1);
    ASSERT_EQ(Selection(), (std::vector<int>{tank, scout}));
    EXPECT_TRUE(move->visible);
    EXPECT_FALSE(stop->visible) << "the scout has no stop";
    EXPECT_FALSE(attack->visible) << "the tank has no attack";

    input->shiftHeld = true;
    ClickTile(1, 1);  // the scout alone shows its own buttons
    EXPECT_EQ(Selection(), std::vector<int>{scout});
    EXPECT_TRUE(move->visible);
    EXPECT_TRUE(attack->visible);
    EXPECT_FALSE(stop->visible);
}

TEST_F(GroupControlTest, AGroupIsRecalledAfterTheSelectionWasDroppedAndAgainCentresTheView)
{
    world->tileMap->width = world->tileMap->height = kMapSize;  // 20 x 20, the view 15 x 15
    const int a = SpawnTank(17, 17);
    const int b = SpawnTank(19, 18);
    SpawnTank(1, 1);
    input->selectedUnit = -1;
    SetSelection(*world, *input, {a, b});
    StoreGroup(*input, 2);
    SetSelection(*world, *input, {});
    input->pendingOrder = ORDER_MOVE;

    RecallGroup(*world, *input, 2);
    EXPECT_EQ(Selection(), (std::vector<int>{a, b}));
    EXPECT_EQ(input->pendingOrder, ORDER_NONE);
    EXPECT_EQ(world->tileMap->scrollX, 0);

    RecallGroup(*world, *input, 2);  // the group again: the view goes to it, as far as the map allows
    EXPECT_EQ(world->tileMap->scrollX, 5);
    EXPECT_EQ(world->tileMap->scrollY, 5);

    // An empty group changes nothing.
    RecallGroup(*world, *input, 4);
    EXPECT_EQ(Selection(), (std::vector<int>{a, b}));
}

TEST_F(GroupControlTest, AUnitThatLeavesTheWorldLeavesTheSelectionAndTheGroups)
{
    const int a = SpawnTank(1, 1);
    const int b = SpawnTank(2, 1);
    Drag(1, 1, 2, 1);
    StoreGroup(*input, 0);

    world->RemoveUnit(a);
    EXPECT_EQ(Selection(), std::vector<int>{b});
    EXPECT_EQ(info->shownUnit, b);
    EXPECT_STREQ(info->countText, "");
    EXPECT_EQ(input->groups[0], std::vector<std::int32_t>{b});

    // The freed slot takes a new unit, which neither the selection nor the group holds.
    EXPECT_EQ(SpawnTank(5, 5), a);
    EXPECT_EQ(Selection(), std::vector<int>{b});
    world->RemoveUnit(b);
    EXPECT_EQ(Selection(), std::vector<int>{});
    EXPECT_EQ(info->shownUnit, -1);
    EXPECT_TRUE(input->groups[0].empty());
}

TEST_F(GroupControlTest, TheBoxIsDrawnFromThePressToThePointer)
{
    SDL_FillRect(screen, nullptr, 0);
    SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
    playfield->OnMouse(40, 50, &down.button);

    playfield->DrawBox(40 + kDragPixels, 50);  // not yet a box: nothing drawn
    EXPECT_EQ(PixelIn(playfield, 40, 50), kBlack);

    playfield->DrawBox(100, 20);
    EXPECT_EQ(PixelIn(playfield, 40, 50), kWhite);   // corners
    EXPECT_EQ(PixelIn(playfield, 100, 20), kWhite);
    EXPECT_EQ(PixelIn(playfield, 70, 20), kWhite);   // top edge
    EXPECT_EQ(PixelIn(playfield, 40, 35), kWhite);   // left edge
    EXPECT_EQ(PixelIn(playfield, 70, 35), kBlack);   // inside stays as it was
}

// The player's orders: each one a unit takes is acknowledged once, with
// the unit's type and tile; a refused one is not.
TEST(OrderAcknowledgementTest, AnOrderTheSelectedUnitTakesIsAcknowledgedAndARefusedOneIsNot)
{
    const struct
    {
        const char* name;
        int code, x, y;
        int orderAfter;
        std::vector<Heard> expected;
    } cases[] = {
        {"move to an open tile", ORDER_MOVE, 4, 0, ORDER_MOVE, {{GameEventKind::orderMove, 0, 1, 0}}},
        {"move onto closed terrain", ORDER_MOVE, 6, 1, ORDER_NONE, {}},
        {"move outside the map", ORDER_MOVE, 9, 0, ORDER_NONE, {}},
        {"attack a unit", ORDER_ATTACK, 3, 0, ORDER_ATTACK, {{GameEventKind::orderAttack, 0, 1, 0}}},
        {"attack an empty tile", ORDER_ATTACK, 5, 0, ORDER_NONE, {}},
        {"stop", ORDER_STOP, 0, 0, ORDER_STOP, {{GameEventKind::orderStop, 0, 1, 0}}},
        {"an order with no acknowledgement", ORDER_HOLD, 0, 0, ORDER_HOLD, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld test({"0000000", "0000009"});
        CRecordingSink sink;
        test.world.events = &sink;
        CInputState input;
        input.selectedUnit = test.world.SpawnUnit(0, 1, 0);
        test.world.SpawnUnit(0, 3, 0);
        sink.heard.clear();
        OrderSelection(test.world, input, c.code, c.x, c.y);
        EXPECT_EQ(test.world.units[std::size_t(input.selectedUnit)].order, c.orderAfter);
        EXPECT_EQ(sink.heard, c.expected);
    }
}

TEST(OrderAcknowledgementTest, WithoutASelectedUnitNoOrderIsGivenNorTold)
{
    TestWorld test({"00"});
    CRecordingSink sink;
    test.world.events = &sink;
    CInputState input;
    const int unit = test.world.SpawnUnit(0, 0, 0);
    sink.heard.clear();
    for (int selected : {-1, unit + 1}) {
        input.selectedUnit = selected;
        OrderSelection(test.world, input, ORDER_MOVE, 1, 0);
    }
    EXPECT_EQ(test.world.units[std::size_t(unit)].order, ORDER_NONE);
    EXPECT_TRUE(sink.heard.empty());
}

}  // namespace
