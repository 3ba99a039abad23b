// The state digest: the same state gives the same digest, and a change to
// anything that decides the next turns gives another.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "replay/StateDigest.h"
#include "support/CaseName.h"
#include "support/DigestGame.h"
#include "units/Orders.h"

namespace {

TEST(StateDigestTest, TheSameStateGivesTheSameDigestWhereverItLies)
{
    // The same state built twice, both alive at once, so that the second
    // one's units, cells and windows lie at other addresses.
    auto game = std::make_unique<DigestGame>();
    const std::uint64_t first = StateDigest();
    auto elsewhere = std::make_unique<DigestGame>();
    ASSERT_NE(&elsewhere->test.world.units[0], &game->test.world.units[0]);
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

}  // namespace
