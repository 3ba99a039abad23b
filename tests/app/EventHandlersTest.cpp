// Event routing: activation lines, mouse buttons down the window tree, and
// the keys with their down-and-up behaviour.
#include <SDL.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "app/EventHandlers.h"

#include "ui/GameScreenFixture.h"
#include "ui/GroupControl.h"

namespace {

// Builds SDL events by hand and passes them straight to the handlers, without SDL's event queue,
// then checks what they change in the input state, the units, the map scroll and the screen
// pixels. Key events go through Hit, while mouse, motion and activation events are handed over in
// the test bodies. A parametrised subclass sets one global to null after the normal setup and runs
// a fixed series of events against what remains. State carries over from one event to the next
// within a test, so the order of the calls is part of what is tested.
class EventHandlersTest : public GameScreenTest
{
protected:
    // The event starts zeroed, and both the type and the state field are set from down so that
    // they agree whichever one the handler reads.
    static SDL_Event Key(SDLKey symbol, bool down, SDLMod modifiers = KMOD_NONE)
    {
        SDL_Event event{};
        event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = symbol;
        event.key.keysym.mod = modifiers;
        return event;
    }

    // The modifiers only fill the event's mod field. A test that needs Ctrl or Shift held as a key
    // of its own has to send that key's own press and release.
    static void Hit(SDLKey symbol, bool down, SDLMod modifiers = KMOD_NONE)
    {
        const SDL_Event event = Key(symbol, down, modifiers);
        OnKeyEvent(&event);
    }
};

TEST_F(EventHandlersTest, OrderKeysSetThePendingOrderOnKeyDownAndAgainOnKeyUp)
{
    struct Case { SDLKey key; SDLMod modifiers; int order; };
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, ORDER_ATTACK},  // btnattack stays hidden: the tank lists no attack
        {SDLK_m, KMOD_NONE, ORDER_MOVE},
        {SDLK_a, KMOD_LSHIFT, ORDER_ATTACK},
    };
    SelectTank(3, 3);
    // This guards the premise of the case: the attack key has to arm its order even though its
    // button is not shown. If the tank listed attack, the test would no longer prove that.
    ASSERT_FALSE(attack->visible);
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        input->pendingOrder = ORDER_NONE;
        Hit(c.key, true, c.modifiers);
        EXPECT_EQ(input->pendingOrder, c.order);
        // Cleared between press and release, because otherwise the value left by the press would
        // satisfy the second check even if the release did nothing.
        input->pendingOrder = ORDER_NONE;
        Hit(c.key, false, c.modifiers);
        EXPECT_EQ(input->pendingOrder, c.order);
    }
}

TEST_F(EventHandlersTest, OrderKeysDoNothingWithNothingSelected)
{
    const int index = SpawnTank(3, 3);
    // A running move order makes a stray stop visible: if the S key acted without a selection, the
    // order would no longer be ORDER_MOVE.
    Unit(index).GiveOrder(ORDER_MOVE, 6, 3);
    for (SDLKey key : {SDLK_a, SDLK_m, SDLK_s}) {
        Hit(key, true);
        Hit(key, false);
    }
    EXPECT_EQ(input->pendingOrder, ORDER_NONE);
    EXPECT_EQ(Unit(index).order, ORDER_MOVE);
}

TEST_F(EventHandlersTest, OneStopKeystrokeGivesTwoStopOrders)
{
    const int index = SelectTank(3, 3);
    Unit(index).GiveOrder(ORDER_MOVE, 6, 3);
    Hit(SDLK_s, true);
    EXPECT_EQ(Unit(index).order, ORDER_STOP);

    // The move is given afresh before the key is released, so the stop seen afterwards can only
    // come from the key-up. A new order given while S is held is therefore cancelled on release.
    Unit(index).GiveOrder(ORDER_MOVE, 6, 3);
    Hit(SDLK_s, false);
    EXPECT_EQ(Unit(index).order, ORDER_STOP);
    // Stopping also clears the goal: the 6 set by the move order becomes -1.
    EXPECT_EQ(Unit(index).goalX, -1);
}

TEST_F(EventHandlersTest, ArrowsSetTheirAxisWhileHeld)
{
    struct Case { SDLKey key; int dx, dy; };
    const Case cases[] = {
        {SDLK_UP, 0, -1}, {SDLK_DOWN, 0, 1}, {SDLK_RIGHT, 1, 0}, {SDLK_LEFT, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        Hit(c.key, true);
        EXPECT_EQ(input->scrollDx, c.dx);
        EXPECT_EQ(input->scrollDy, c.dy);
        Hit(c.key, false);
        EXPECT_EQ(input->scrollDx, 0);
        EXPECT_EQ(input->scrollDy, 0);
    }
}

// Each arrow press overwrites its axis and each release writes 0, with no memory of the other key.
// Left then right gives -1, then 1, and letting go of left gives 0. The two axes are independent,
// so releasing up leaves scrollDx at 1.
TEST_F(EventHandlersTest, ArrowsShareOneValuePerAxis)
{
    Hit(SDLK_LEFT, true);
    Hit(SDLK_RIGHT, true);
    EXPECT_EQ(input->scrollDx, 1);
    Hit(SDLK_LEFT, false);
    EXPECT_EQ(input->scrollDx, 0) << "releasing left stops the axis while right is held";

    Hit(SDLK_UP, true);
    Hit(SDLK_RIGHT, true);
    EXPECT_EQ(input->scrollDx, 1);
    EXPECT_EQ(input->scrollDy, -1);
    Hit(SDLK_UP, false);
    EXPECT_EQ(input->scrollDx, 1);
    EXPECT_EQ(input->scrollDy, 0);
}

TEST_F(EventHandlersTest, QuitKeyEndsTheGameOnKeyDown)
{
    // The threadsafe style runs the child by starting the test binary anew instead of only
    // forking, which matters once SDL may have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Hit(SDLK_q, true), testing::ExitedWithCode(0), "");
}

TEST_F(EventHandlersTest, F6DrawsTheTestTextAt100And100)
{
    LoadFont();
    Hit(SDLK_F6, true);
    // The text covers columns 100 to 275 and rows 100 to 107, so end is 276, the first column past
    // it. The probes below sit just inside and just outside those edges.
    const int end = 100 + 22 * 8;  // 22 glyphs of 8 pixels
    EXPECT_EQ(PixelRgb(screen, 100, 100), kWhite);
    EXPECT_EQ(PixelRgb(screen, 99, 100), kBlack);
    EXPECT_EQ(PixelRgb(screen, 100, 99), kBlack);
    EXPECT_EQ(PixelRgb(screen, end - 1, 107), kWhite);
    EXPECT_EQ(PixelRgb(screen, end, 100), kBlack);
    EXPECT_EQ(PixelRgb(screen, 100, 108), kBlack);
}

TEST_F(EventHandlersTest, F5RedrawsTheWindowTree)
{
    CButton* button = Add<CButton>(root, "plain", 300, 300, 40, 20, true);
    GiveFrames(button, kBlue, kGreen);
    Hit(SDLK_F5, true);
    EXPECT_EQ(PixelRgb(screen, 305, 305), kBlue);
}

TEST_F(EventHandlersTest, ActivationChangesPrintOneLineEach)
{
    SDL_Event iconified{};
    iconified.active.type = SDL_ACTIVEEVENT;
    iconified.active.state = SDL_APPACTIVE;
    iconified.active.gain = 0;
    SDL_Event activated = iconified;
    activated.active.gain = 1;
    // Copied from activated, so gain is 1 here too. Only the state differs: it lacks
    // SDL_APPACTIVE, and that alone must keep the handler from printing a line.
    SDL_Event mouseFocus = activated;
    mouseFocus.active.state = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS;

    testing::internal::CaptureStdout();
    OnActiveEvent(&iconified);
    OnActiveEvent(&mouseFocus);
    OnActiveEvent(&activated);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "App iconified\nApp activated\n");
}

TEST_F(EventHandlersTest, MouseButtonsGoDownTheTreeExceptAtColumnOrRowZero)
{
    // The button covers the corner, so both (0, 5) and (5, 0) lie inside it. Only the zero
    // coordinate can explain why it stays unpressed.
    CButton* button = Add<CButton>(root, "corner", 0, 0, 40, 20, true);
    const SDL_Event columnZero = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 5);
    const SDL_Event rowZero = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 0);
    OnMouseButtonEvent(&columnZero);
    OnMouseButtonEvent(&rowZero);
    EXPECT_FALSE(button->pressed);

    // The right button is used here, which shows that a press is not limited to the left one.
    const SDL_Event inside = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    OnMouseButtonEvent(&inside);
    EXPECT_TRUE(button->pressed);
}

/// One of the game's globals missing while the others are there, and what
/// the handlers still reach: each field is checked when it is set.
struct MissingGlobal
{
    // Also becomes the suffix of the generated test name, so it has to be unique in the table and
    // made of letters, digits or underscores.
    const char* missing;
    // A plain function pointer, so the table's lambdas cannot capture anything and reach only
    // globals.
    void (*clear)();
    std::optional<int> unitOrder;      ///< the selected unit's order, through the world
    std::optional<bool> unitSelected;  ///< the unit's selected flag, through the world
    std::optional<int> pendingOrder;   ///< through the input state
    std::optional<int> selectedUnit;   ///< through the input state
    std::optional<int> scrollDx;       ///< through the input state
    bool textDrawn;                    ///< the F6 text on the screen, which is always there
};

// GoogleTest finds this by argument-dependent lookup and prints the missing global's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const MissingGlobal& c, std::ostream* out)
{
    *out << c.missing;
}

// The values follow from the event series in the test. With only the font gone, M arms ORDER_MOVE,
// S turns the unit's order into ORDER_STOP, the right click resets selectedUnit to -1, and the
// right arrow, never released, leaves scrollDx at 1. An empty optional skips that check.
const MissingGlobal kMissingGlobals[] = {
    // No selection to act on: the unit keeps its order and its marker.
    {"input", [] { g_input = nullptr; }, ORDER_MOVE, true, {}, {}, {}, true},
    // No buttons for the keys and no playfield for the click; the arrows scroll.
    {"root", [] { g_root = nullptr; }, ORDER_MOVE, true, ORDER_NONE, 0, 1, true},
    // The move button still arms its order; the playfield keeps the selection.
    {"world", [] { g_world = nullptr; }, {}, {}, ORDER_MOVE, 0, 1, true},
    // Everything acts but the test text.
    {"font", [] { g_font = nullptr; }, ORDER_STOP, false, ORDER_MOVE, -1, 1, false},
};

class HandlersWithoutAGlobalTest : public EventHandlersTest, public ::testing::WithParamInterface<MissingGlobal>
{
};

// Every handler keeps to what it can reach: the keys that click buttons,
// scroll and draw, a right click on the map that would drop the selection,
// and events that are not there at all.
TEST_P(HandlersWithoutAGlobalTest, ActOnlyOnWhatIsThere)
{
    const MissingGlobal& c = GetParam();
    LoadFont();
    const int index = SelectTank(0, 0);
    // The table writes the kept selection as the literal 0, so the tank has to be in slot 0.
    ASSERT_EQ(index, 0);
    Unit(index).GiveOrder(ORDER_MOVE, 6, 3);
    // Cleared only now, since the font, the tank and its order are set up with all globals in
    // place.
    c.clear();

    for (SDLKey key : {SDLK_F5, SDLK_m, SDLK_s, SDLK_3, SDLK_LSHIFT}) {
        Hit(key, true);
        Hit(key, false);
    }
    Hit(SDLK_RIGHT, true);
    // Sent after the F5 strokes, so that no redraw asked for by the loop comes after the text.
    Hit(SDLK_F6, true);
    const SDL_Event rightClick = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 200, 200);
    OnMouseButtonEvent(&rightClick);
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    OnMouseMotionEvent(&motion);
    OnKeyEvent(nullptr);
    OnMouseButtonEvent(nullptr);
    OnMouseMotionEvent(nullptr);
    OnActiveEvent(nullptr);

    if (c.unitOrder) {
        EXPECT_EQ(Unit(index).order, *c.unitOrder);
    }
    if (c.unitSelected) {
        EXPECT_EQ(Unit(index).selected, *c.unitSelected);
    }
    if (c.pendingOrder) {
        EXPECT_EQ(input->pendingOrder, *c.pendingOrder);
    }
    if (c.selectedUnit) {
        EXPECT_EQ(input->selectedUnit, *c.selectedUnit);
    }
    if (c.scrollDx) {
        EXPECT_EQ(input->scrollDx, *c.scrollDx);
    }
    // Compares two truth values, so it fails both when expected text is absent and when text
    // appears without a font.
    EXPECT_EQ(PixelRgb(screen, 100, 100) == kWhite, c.textDrawn);
}

INSTANTIATE_TEST_SUITE_P(Missing, HandlersWithoutAGlobalTest, ::testing::ValuesIn(kMissingGlobals),
                         [](const auto& info) { return std::string(info.param.missing); });

// Number key n uses group n - 1: the 3 key fills groups[2] and the 9 key groups[8].
TEST_F(EventHandlersTest, ControlOrShiftWithANumberKeepsTheGroupAndTheNumberAloneRecallsIt)
{
    input->groupControl = true;
    const int a = SpawnTank(1, 1);
    const int b = SpawnTank(2, 1);
    struct Case { SDLKey modifier; SDLKey number; int group; };
    const Case cases[] = {{SDLK_LCTRL, SDLK_3, 2}, {SDLK_RCTRL, SDLK_1, 0}, {SDLK_LSHIFT, SDLK_9, 8},
                          {SDLK_RSHIFT, SDLK_5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.number));
        SetSelection(*world, *input, {a, b});
        // The number is sent with KMOD_NONE, so the handlers must remember the modifier from its
        // own press. Its release below has to come before the number alone can recall.
        Hit(c.modifier, true);
        Hit(c.number, true);
        Hit(c.number, false);
        Hit(c.modifier, false);
        EXPECT_EQ(input->groups[std::size_t(c.group)], (std::vector<std::int32_t>{a, b}));

        // Emptied first, so that finding both tanks selected again proves the recall.
        SetSelection(*world, *input, {});
        Hit(c.number, true);
        EXPECT_EQ(SelectedUnits(*input), (std::vector<int>{a, b}));
        // The key-up does not act again: a second recall would centre the view.
        SetSelection(*world, *input, {a});
        Hit(c.number, false);
        EXPECT_EQ(SelectedUnits(*input), std::vector<int>{a});
    }
}

TEST_F(EventHandlersTest, WithoutGroupControlNumbersAndModifiersDoNothing)
{
    const int a = SelectTank(1, 1);
    // The group is filled by hand so that a recall would have something to select. With an empty
    // group the final check would pass for the wrong reason.
    input->groups[2] = {a};
    Hit(SDLK_LCTRL, true);
    Hit(SDLK_LSHIFT, true);
    EXPECT_FALSE(input->ctrlHeld);
    EXPECT_FALSE(input->shiftHeld);
    SetSelection(*world, *input, {});
    Hit(SDLK_3, true);
    EXPECT_EQ(input->selectedUnit, -1);
}

/// Screen pixel of the whole-map minimap's cell (column, row): the panel
/// lies at (480, 300), 4 pixels a cell.
constexpr int MinimapX(int column) { return 480 + column * 4 + 1; }
constexpr int MinimapY(int row) { return 300 + row * 4 + 1; }

// The state mask reports the left button as held, as during a drag; a test for a move without it
// clears the field afterwards.
SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    event.motion.x = Uint16(x);
    event.motion.y = Uint16(y);
    return event;
}

TEST_F(EventHandlersTest, ADragOnTheMinimapMovesTheViewAndItsReleaseReachesNoOtherWindow)
{
    CMinimapPanel* minimap = AddWholeMinimap();
    const int parked = SpawnTank(2, 3);
    const int mover = SelectTank(4, 4);
    // Armed on purpose: if the release that ends the drag leaked through to the playfield, the
    // selected tank would be given this order.
    input->pendingOrder = ORDER_MOVE;
    CTileMap& map = *world->tileMap;

    const SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, MinimapX(12), MinimapY(9));
    OnMouseButtonEvent(&down);
    // The view lands seven tiles before the cell under the mouse: column 12 gives 5 and row 9
    // gives 2. Further down, column 8 gives 1, while row 16 gives 5 and not 9, as the scroll stops
    // at its limit.
    EXPECT_EQ(map.scrollX, 5);
    EXPECT_EQ(map.scrollY, 2);
    const SDL_Event moved = Motion(MinimapX(8), MinimapY(16));
    OnMouseMotionEvent(&moved);
    EXPECT_EQ(map.scrollX, 1);
    EXPECT_EQ(map.scrollY, 5);

    // Released over the playfield, on tile (10, 8) of the view.
    const SDL_Event up = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9 * 32 + 16, 3 * 32 + 16);
    OnMouseButtonEvent(&up);
    EXPECT_FALSE(minimap->dragging);
    EXPECT_EQ(map.scrollX, 0) << "the release is the drag's last place: off the panel, its edge";
    EXPECT_EQ(Unit(mover).order, ORDER_NONE) << "the release gave no order";
    EXPECT_EQ(input->selectedUnit, mover);

    // The drag over, the next release on the playfield orders again, and
    // motion does nothing.
    const SDL_Event later = Motion(MinimapX(19), MinimapY(19));
    // This motion still reports the left button as held, so only the ended drag keeps the scroll
    // at 0.
    OnMouseMotionEvent(&later);
    EXPECT_EQ(map.scrollX, 0);
    const SDL_Event order = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 6 * 32 + 16, 6 * 32 + 16);
    OnMouseButtonEvent(&order);
    EXPECT_EQ(Unit(mover).order, ORDER_MOVE);
    EXPECT_FALSE(Unit(parked).selected);
}

TEST_F(EventHandlersTest, AMoveWithoutTheLeftButtonEndsADragWhoseReleaseWasNeverSeen)
{
    CMinimapPanel* minimap = AddWholeMinimap();
    const SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, MinimapX(2), MinimapY(2));
    OnMouseButtonEvent(&down);
    SDL_Event loose = Motion(MinimapX(19), MinimapY(19));
    // No button is held in this motion, which is how the handler can tell that the release was
    // missed.
    loose.motion.state = 0;
    OnMouseMotionEvent(&loose);
    EXPECT_FALSE(minimap->dragging);
    EXPECT_EQ(world->tileMap->scrollX, 5) << "the drag ends where the mouse is";

    // The next release on the playfield is a click again: it selects.
    world->tileMap->scrollX = world->tileMap->scrollY = 0;
    const int tank = SpawnTank(3, 3);
    const SDL_Event select = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3 * 32 + 16, 3 * 32 + 16);
    OnMouseButtonEvent(&select);
    EXPECT_EQ(input->selectedUnit, tank);
}

TEST_F(EventHandlersTest, WhileDraggingTheOtherButtonsStillReachTheTree)
{
    AddWholeMinimap();
    const int tank = SelectTank(4, 4);
    const SDL_Event down = MouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, MinimapX(2), MinimapY(2));
    OnMouseButtonEvent(&down);
    // Released over the playfield while the left-button drag is still on. The cleared selection
    // shows that a drag holds back only the left button's release.
    const SDL_Event right = MouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 100);
    OnMouseButtonEvent(&right);
    EXPECT_EQ(input->selectedUnit, -1);
    EXPECT_FALSE(Unit(tank).selected);
}

}  // namespace
