// The state digest: the same state gives the same digest, and a change to
// anything that decides the next turns gives another.
#include <functional>

#include <gtest/gtest.h>

#include "replay/StateDigest.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/Window.h"
#include "units/Orders.h"

namespace {

/// A world of two units, an input state and a root with a hidden menu and
/// a button, lent to the globals for one test.
class DigestGame
{
public:
    DigestGame() : test({"000000", "000000", "000000"}), root(nullptr), menu(nullptr), button(nullptr)
    {
        saved = {g_world, g_input, g_root};
        test.world.SpawnUnit(0, 1, 1);
        test.world.SpawnUnit(0, 4, 2);
        test.world.units[0].GiveOrder(ORDER_MOVE, 5, 0);
        menu.visible = false;
        root.AddChild(&menu);
        root.AddChild(&button);
        g_world = &test.world;
        g_input = &input;
        g_root = &root;
    }
    ~DigestGame()
    {
        g_world = saved.world;
        g_input = saved.input;
        g_root = saved.root;
    }
    DigestGame(const DigestGame&) = delete;
    DigestGame& operator=(const DigestGame&) = delete;

    TestWorld test;
    CInputState input;
    CWindow root;
    CWindow menu;
    CButton button;

private:
    struct
    {
        CWorld* world;
        CInputState* input;
        CWindow* root;
    } saved;
};

TEST(StateDigestTest, TheSameStateGivesTheSameDigest)
{
    std::uint64_t first = 0;
    {
        DigestGame game;
        first = StateDigest();
        EXPECT_EQ(StateDigest(), first);
    }
    DigestGame again;
    EXPECT_EQ(StateDigest(), first);
}

struct Change
{
    const char* behaviour;
    std::function<void(DigestGame&)> apply;
};

const Change kChanges[] = {
    {"health", [](DigestGame& g) { g.test.world.units[1].health -= 5; }},
    {"a step of the route", [](DigestGame& g) { g.test.world.units[0].path.back() ^= 1; }},
    {"the route's length", [](DigestGame& g) { g.test.world.units[0].path.pop_back(); }},
    {"a blocked tile", [](DigestGame& g) { g.test.world.units[0].blockedCells.push_back({2, 2}); }},
    {"the step under way", [](DigestGame& g) { ++g.test.world.units[0].pathPos; }},
    {"a fraction of a pixel", [](DigestGame& g) { g.test.world.units[0].offsetX += 0.25f; }},
    {"the attack target", [](DigestGame& g) { g.test.world.units[0].targetUnit = 1; }},
    {"a removed unit's free slot", [](DigestGame& g) { g.test.world.RemoveUnit(1); }},
    {"a tile's occupant alone", [](DigestGame& g) { g.test.world.tileMap->CellAt(0, 0)->occupant = 1; }},
    {"the scroll position", [](DigestGame& g) { g.test.world.tileMap->scrollX = 1; }},
    {"the selection", [](DigestGame& g) { g.test.world.SelectUnit(0); }},
    {"the pending order", [](DigestGame& g) { g.input.pendingOrder = ORDER_ATTACK; }},
    {"the scroll direction", [](DigestGame& g) { g.input.scrollDy = -1; }},
    {"the menu shown", [](DigestGame& g) { g.menu.visible = true; }},
    {"a button held down", [](DigestGame& g) { g.button.pressed = true; }},
};

class StateDigestChangeTest : public ::testing::TestWithParam<Change>
{
};

TEST_P(StateDigestChangeTest, ChangesTheDigest)
{
    DigestGame game;
    const std::uint64_t before = StateDigest();
    GetParam().apply(game);
    EXPECT_NE(StateDigest(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateDigestChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

TEST(StateDigestTest, AMinimapDragCountsOnlyWhenTheMinimapShowsTheWholeMap)
{
    DigestGame game;
    CMinimapPanel minimap(nullptr);
    game.root.AddChild(&minimap);
    const std::uint64_t exact = StateDigest();
    minimap.dragging = true;
    EXPECT_EQ(StateDigest(), exact) << "the minimap of the top-left cell adds nothing of its own";

    minimap.dragging = false;
    minimap.wholeMap = true;
    const std::uint64_t resting = StateDigest();
    minimap.dragging = true;
    EXPECT_NE(StateDigest(), resting);
}

}  // namespace
