// The state digest: the same state gives the same digest, and a change to
// anything that decides the next turns gives another.
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "replay/StateDigest.h"
#include "support/CaseName.h"
#include "support/DigestGame.h"
#include "ui/MinimapPanel.h"
#include "units/Orders.h"

namespace {

// The tests build a DigestGame, take StateDigest, alter the game and take the digest again.
// StateDigest has no parameter, so it reads whatever game is current, and a baseline must be taken
// while the intended game is in place and before the change. One table holds changes that must
// move the digest by themselves, the other holds changes that may do so only under group control.
// The minimap and the queue of a group move need more preparation and have tests of their own.
TEST(StateDigestTest, TheSameStateGivesTheSameDigestWhereverItLies)
{
    // The same state built twice, both alive at once, so that the second
    // one's units, cells and windows lie at other addresses.
    auto game = std::make_unique<DigestGame>();
    // Taken before the second game exists, because the next call is meant to read that one.
    const std::uint64_t first = StateDigest();
    auto elsewhere = std::make_unique<DigestGame>();
    // Guards the test itself: if both games shared their units, equal digests would prove nothing
    // about addresses.
    ASSERT_NE(&elsewhere->test.world.units[0], &game->test.world.units[0]);
    EXPECT_EQ(StateDigest(), first);
}

struct Change
{
    const char* behaviour;
    // Runs on the live game between the two digests, so it must alter the state it is named for
    // and nothing else.
    std::function<void(DigestGame&)> apply;
};

// The changes are kept as small as they can be, so that a digest which skips or rounds a field is
// caught. Flipping the lowest bit of the last route step keeps the route's length, a quarter pixel
// would vanish in whole pixels, and the occupant is set on the cell without touching a unit.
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
    {"group control switched on", [](DigestGame& g) { g.input.groupControl = true; }},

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

/// With group control on, the selection set, the groups, the held keys
/// and a press on the map decide what comes next, so each moves the
/// digest; without it they are no state of the game and leave it alone.
const Change kGroupChanges[] = {
    {"another selected unit", [](DigestGame& g) { g.input.alsoSelected.push_back(1); }},
    {"a kept group", [](DigestGame& g) { g.input.groups[2].push_back(0); }},
    {"a group kept on another key", [](DigestGame& g) { g.input.groups[3].push_back(0); }},
    {"shift held", [](DigestGame& g) { g.input.shiftHeld = true; }},
    {"control held", [](DigestGame& g) { g.input.ctrlHeld = true; }},
    {"a press on the map", [](DigestGame& g) { g.input.pressX = g.input.pressY = 7; }},
    {"a group move under way", [](DigestGame& g) { g.test.world.groupMoves.push_back(GroupMove{{0, 1}, {0, 0}, 5, 0, {}}); }},
};

class StateDigestGroupTest : public ::testing::TestWithParam<Change>
{
};

TEST_P(StateDigestGroupTest, ChangesTheDigestOnlyWithGroupControl)
{
    // The game is built anew for each setting, so the change made with group control off does not
    // carry over. The switch is set before the baseline because turning it on moves the digest by
    // itself, which would hide a change that is not counted.
    for (const bool on : {false, true}) {
        DigestGame game;
        game.input.groupControl = on;
        const std::uint64_t before = StateDigest();
        GetParam().apply(game);
        if (on) {
            EXPECT_NE(StateDigest(), before);
        } else {
            EXPECT_EQ(StateDigest(), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StateDigestGroupTest, ::testing::ValuesIn(kGroupChanges),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

TEST(StateDigestTest, AMinimapDragCountsOnlyWhenTheMinimapShowsTheWholeMap)
{
    DigestGame game;
    CMinimapPanel minimap(nullptr);
    game.root.AddChild(&minimap);
    // Taken after the panel joins the window tree, so that only the drag can make a difference.
    const std::uint64_t exact = StateDigest();
    minimap.dragging = true;
    EXPECT_EQ(StateDigest(), exact) << "the minimap of the top-left cell adds nothing of its own";

    minimap.dragging = false;
    minimap.wholeMap = true;
    // A new baseline with wholeMap already set; compared with the earlier one, the digest could
    // differ because of that flag and not the drag.
    const std::uint64_t resting = StateDigest();
    minimap.dragging = true;
    EXPECT_NE(StateDigest(), resting);
}

TEST(StateDigestQueueTest, AGroupMovesQueueIsInTheDigest)
{
    DigestGame game;
    game.input.groupControl = true;
    // The last braces are the queue: one member, unit 1, bound for (4, 0).
    game.test.world.groupMoves.push_back(GroupMove{{0}, {0}, 5, 0, {{1, 4, 0}}});
    const std::uint64_t before = StateDigest();
    QueuedMember& queued = game.test.world.groupMoves[0].queued[0];
    const std::pair<const char*, std::int32_t QueuedMember::*> fields[] = {
        {"unit", &QueuedMember::unit}, {"goalX", &QueuedMember::goalX}, {"goalY", &QueuedMember::goalY}};
    for (const auto& [name, field] : fields) {
        // Each field is raised by one and put back afterwards, so every comparison is against the
        // same baseline: unit 1 becomes 2, then goalX 4 becomes 5, then goalY 0 becomes 1.
        ++(queued.*field);
        EXPECT_NE(StateDigest(), before) << "the queued member's " << name;
        --(queued.*field);
    }
    // The loop has restored the first member, so only the added one differs. The reference queued
    // must not be used after this, as push_back may move the elements.
    game.test.world.groupMoves[0].queued.push_back(QueuedMember{2, 4, 1});
    EXPECT_NE(StateDigest(), before) << "a second queued member";
}

}  // namespace
