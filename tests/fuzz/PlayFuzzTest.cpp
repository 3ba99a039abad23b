// The play fuzz target driven through its own entry points, one input after
// another as libFuzzer runs them: whatever an input leaves behind must not
// count against the next one.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "robustness/HeadlessGame.h"
#include "ui/GameGlobals.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "units/Orders.h"
#include "world/UnitType.h"
#include "world/World.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;

// Record kinds of the play target: the kind byte is kind % 8 with the mouse
// button in kind / 8 % 8.
constexpr int kIdleTurns = 4;           // 1 + x % 16 turns with no event
constexpr int kGameKey = 5;             // x picks the key; a = 0, down when y is even
constexpr int kLeftPress = 8 + 0;       // a press alone at (x, y)
constexpr int kLeftClick = 8 + 6;       // press and release at (x, y)
constexpr int kLeftClickOnTile = 8 + 7; // press on playfield tile (x, y), release (x >> 8, y >> 8) tiles on
constexpr int kRightClickOnTile = 24 + 7;
constexpr int kKeyA = 0;
constexpr int kKey3 = 11;
constexpr int kKeyLeftControl = 15;
constexpr int kLongestIdle = 15;
constexpr int kTankSpawn = 5;           // "New tank" puts its tank on tile (5, 5)

void AddRecord(Input& input, int kind, int x, int y)
{
    input.insert(input.end(), {std::uint8_t(kind), std::uint8_t(x), std::uint8_t(x >> 8),
                               std::uint8_t(y), std::uint8_t(y >> 8)});
}

/// libFuzzer initializes a target once a process; so do these tests, in
/// whatever order and number they run.
void InitializeOnce()
{
    static const bool initialized = [] { return LLVMFuzzerInitialize(nullptr, nullptr) == 0; }();
    ASSERT_TRUE(initialized);
}

void Play(const Input& input)
{
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

/// A tank made, selected and ordered to attack its own tile until the hits
/// remove it, which leaves its slot 0 free at the end of the input.
Input TankAttacksItself()
{
    const SDL_Rect button = WindowRect("btnnewtank");
    const int health = g_world->GetType(0)->maxhealth;
    const int hitsToRemove = (health - 1) / kHitDamage + 1;
    Input input;
    AddRecord(input, kLeftClick, button.x + button.w / 2, button.y + button.h / 2);
    AddRecord(input, kLeftClickOnTile, kTankSpawn, kTankSpawn);
    AddRecord(input, kGameKey, kKeyA, 0);
    for (int hit = 0; hit < hitsToRemove; ++hit) {
        AddRecord(input, kLeftClickOnTile, kTankSpawn, kTankSpawn);
        AddRecord(input, kIdleTurns, kLongestIdle, 0);
    }
    return input;
}

TEST(PlayFuzzTarget, AnInputAfterOneThatRemovedAUnitStartsClean)
{
    InitializeOnce();
    ASSERT_NE(g_world->GetType(0), nullptr);

    Play(TankAttacksItself());
    ASSERT_EQ(g_world->units.size(), 1u);
    ASSERT_LT(g_world->units[0].typeIndex, 0) << "the tank was not removed, so slot 0 is not free";

    // The next input's first check comes after a turn with no event, before
    // anything could fill the emptied table again.
    Input idle;
    AddRecord(idle, kIdleTurns, 0, 0);
    Play(idle);
    EXPECT_TRUE(g_world->units.empty());
}

TEST(PlayFuzzTarget, DragsBoxesAndKeepsGroupsAndTheNextInputStartsWithout)
{
    InitializeOnce();
    ASSERT_TRUE(g_input->groupControl) << "the shipped data switches group control on";
    const SDL_Rect button = WindowRect("btnnewtank");
    Input input;
    AddRecord(input, kLeftClick, button.x + button.w / 2, button.y + button.h / 2);
    // A box from tile (4, 4) to (6, 6) around the new tank, then ctrl+3.
    AddRecord(input, kLeftClickOnTile, 4 | 2 << 8, 4 | 2 << 8);
    AddRecord(input, kGameKey, kKeyLeftControl, 0);
    AddRecord(input, kGameKey, kKey3, 0);
    AddRecord(input, kGameKey, kKeyLeftControl, 1);
    AddRecord(input, kRightClickOnTile, 1, 1);
    AddRecord(input, kGameKey, kKey3, 0);
    Play(input);
    ASSERT_EQ(g_world->units.size(), 1u);
    EXPECT_EQ(g_input->groups[2], std::vector<std::int32_t>{0});
    EXPECT_EQ(SelectedUnits(*g_input), std::vector<int>{0});

    Input idle;
    AddRecord(idle, kIdleTurns, 0, 0);
    Play(idle);
    EXPECT_TRUE(g_input->groupControl);
    EXPECT_TRUE(g_input->groups[2].empty());
    EXPECT_EQ(g_input->selectedUnit, -1);
}

TEST(PlayFuzzTarget, AnInputAfterOneThatLeftAMinimapDragHeldStillClicks)
{
    InitializeOnce();
    const SDL_Rect minimap = WindowRect("minimap");
    Input pressed;
    AddRecord(pressed, kLeftPress, minimap.x + minimap.w / 2, minimap.y + minimap.h / 2);
    Play(pressed);

    // Without the drag let go, the release of the first click would end it
    // and make no tank.
    const SDL_Rect button = WindowRect("btnnewtank");
    Input click;
    AddRecord(click, kLeftClick, button.x + button.w / 2, button.y + button.h / 2);
    Play(click);
    EXPECT_EQ(g_world->units.size(), 1u);
}

}  // namespace
