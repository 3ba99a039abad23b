// A mission's rules on a small world: fighting back with its tie rule and
// reload, reinforcements, production, the objectives and the order in which
// victory and defeat are decided, and the checks against the map.
#include "mission/Mission.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ComputerPlayer.h"
#include "defs/Digest.h"
#include "support/CaseName.h"
#include "support/RecordingSink.h"
#include "support/TestWorld.h"
#include "units/Orders.h"

namespace {

// Builds missions as text, reads them with ReadMission and runs the resulting CMission as the
// rules of a TestWorld, so reader, rules and units are tried together. Small helpers join section
// strings, MissionWorld turns the text into a started mission, and the tests advance it turn by
// turn and look at orders, health, counts and phase. Further keys for a side are inserted into the
// text in front of the next section header. Two tables drive parameterized tests: one for the turn
// at which a result comes, one for placements that read well but do not fit the map.
constexpr int kReload = 3;
// One hit must leave such a unit alive and a second one remove it: the first test expects unit 1
// hurt after turn 1 and gone at turn 4.
constexpr int kHealth = 10;

// Class 9 is closed to the one type.
const std::vector<std::string> kMap = {
    "000000000000",
    "000000000000",
    "000000000000",
    "000000099000",
    "000000000000",
    "000000000000",
};

/// A mission of two sides over kMap: the [mission] keys given, then the
/// sections given.
std::string MissionText(const std::string& missionKeys, const std::string& sections)
{
    // The sections follow straight after the keys of side 1, so keys placed in front of the first
    // section header still belong to [side1]. Tests use this by inserting at "[unit0]", and extend
    // side 0 by inserting at "[side1]".
    return "Test\n[mission]\ntitle = \"Test\"\nsidecount = 2\n" + missionKeys +
           "\n[side0]\nname = \"Blue\"\ncolour = [ 0 0 255 ]\n"
           "[side1]\nname = \"Red\"\ncolour = [ 255 0 0 ]\n" +
           sections;
}

// The index has to fit the unitcount given to MissionText; the tests also use it as the unit's
// slot in the world. Keys in extra bring their own line ends. Without a health key the unit is
// expected to start at its type's maxhealth.
std::string Unit(int index, int x, int y, int side, const std::string& extra = "", int type = 0)
{
    return "[unit" + std::to_string(index) + "]\ntype = " + std::to_string(type) + "\ntile = [ " + std::to_string(x) + " " + std::to_string(y) +
           " ]\nside = " + std::to_string(side) + "\n" + extra;
}

// The keys are whole lines with their line ends, since the next section may be appended directly.
std::string Objective(int index, const std::string& keys)
{
    return "[objective" + std::to_string(index) + "]\n" + keys;
}

// Joins a world over kMap with a mission as its rules. Once constructed, the mission has started:
// it is in its briefing if the text has one, otherwise it is playing.
struct MissionWorld : TestWorld
{
    explicit MissionWorld(const std::string& text) : TestWorld(kMap)
    {
        // Reaches a unit two tiles away but not the bystanders: in the first test unit 3 at (0, 0)
        // is about 4.5 tiles from unit 1 at (2, 4). The type is changed before the mission is
        // built, so that the mission's units get these values.
        world.unitTypes[0]->attackrange = 3.5f;
        world.unitTypes[0]->maxhealth = kHealth;
        world.unitTypes[0]->reload = kReload;
        std::vector<MissionError> errors;
        ReadMission(text, file, errors);
        // EXPECT, because gtest's fatal ASSERT macros return from the function and cannot stand in
        // a constructor. After a text that fails to read, the failure is noted and the mission is
        // built all the same.
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().message);
        mission = new CMission(file, world);
        // The world owns the mission from here on, so the member pointer must not be deleted. The
        // rules go in before Start, so whatever the start does to the world already meets them.
        world.SetRules(mission);
        mission->Start();
    }

    // A removed unit keeps its slot with a negative typeIndex, so a test can still look it up by
    // its old index. The index itself is not checked here.
    CUnit& U(int index) { return world.units[std::size_t(index)]; }

    /// A turn as the main loop runs it: the units, then the rules.
    void Turn()
    {
        // UnitsRun is false during the briefing: the units stand still then, while EndTurn below
        // is called all the same.
        if (world.rules->UnitsRun()) {
            for (std::size_t i = 0; i < world.units.size(); ++i) {
                // Tested just before each update, so a unit removed by a lower index earlier in
                // this pass no longer acts.
                if (world.units[i].typeIndex >= 0) world.units[i].Update();
            }
        }
        world.rules->EndTurn();
    }

    // Kept beside the mission so that tests can hand its seed and difficulty to a CComputerPlayer.
    MissionFile file;
    CMission* mission = nullptr;  // owned by the world
};

// Takes objective index 0, so a second objective has to use 1. It must stand above the case
// tables: globals of one file are initialized in the order of their definition, and kResultCases
// copies this string.
const std::string kDestroy = Objective(0, "kind = \"destroy\"\n");

TEST(FightBackTest, an_idle_unit_hits_the_nearest_enemy_in_range_every_reload_turns_ties_to_the_lowest_index)
{
    // Units 1 and 2 (side 1) stand equally near unit 0; the cell scan meets
    // unit 2 first, the tie goes to unit 1. Unit 3 is the player's and out
    // of everyone's range; unit 4 is an enemy out of range.
    MissionWorld game(MissionText("unitcount = 5\nobjectivecount = 1\n",
                                  Unit(0, 2, 2, 0, "health = 40\n") + Unit(1, 2, 4, 1) + Unit(2, 4, 2, 1) +
                                      Unit(3, 0, 0, 0) + Unit(4, 11, 5, 1) + kDestroy));
    // Turns count from 1, so 0 can stand for "not removed yet". If unit 1 outlived the loop, the
    // comparison after it would fail.
    int removedAt = 0;
    // Four turns: the first hit at turn 1, two turns without one, and the second hit at turn 1 +
    // 3.
    for (int turn = 1; turn <= 1 + kReload; ++turn) {
        game.Turn();
        if (turn == 1) {
            EXPECT_EQ(game.U(1).health, kHealth - kHitDamage);
        }
        if (!removedAt && game.U(1).typeIndex < 0) removedAt = turn;
    }
    EXPECT_EQ(removedAt, 1 + kReload);
    EXPECT_EQ(game.U(2).health, kHealth) << "the tie went to the higher index";
    EXPECT_EQ(game.U(3).health, kHealth) << "nobody hits their own side";
    EXPECT_EQ(game.U(4).health, kHealth) << "out of range";
    // Units 1 and 2 hit unit 0 at turn 1; at turn 1 + reload unit 0 acts
    // first (lowest index) and removes unit 1 before its second hit.
    EXPECT_EQ(game.U(0).health, 40 - 3 * kHitDamage);
    // The one removal is booked twice, as a loss of side 1 and as a kill of side 0.
    EXPECT_EQ(game.mission->Lost(1), 1);
    EXPECT_EQ(game.mission->Destroyed(0), 1);
}

TEST(FightBackTest, a_unit_under_way_does_not_fight_back_and_the_attack_order_keeps_its_one_hit)
{
    // Both units get 40 health so that hits can be counted without either unit being removed.
    MissionWorld game(MissionText("unitcount = 2\nobjectivecount = 1\n",
                                  Unit(0, 2, 2, 0, "health = 40\n") + Unit(1, 4, 2, 1, "health = 40\n") + kDestroy));
    // Nine columns away, so the walk is still going on when turn 1 is judged.
    game.U(0).GiveOrder(ORDER_MOVE, 11, 0);
    // The target is given by its tile, the one unit 0 stands on when the order is made.
    game.U(1).GiveOrder(ORDER_ATTACK, 2, 2);
    game.Turn();
    // Unit 1's attack order hits once and ends; now idle, unit 1 fights back
    // in the same turn (the order's hit does not start the reload). Unit 0,
    // walking, does not hit.
    EXPECT_EQ(game.U(1).order, ORDER_NONE);
    EXPECT_EQ(game.U(1).health, 40);
    EXPECT_EQ(game.U(0).health, 40 - 2 * kHitDamage);
    game.U(0).GiveOrder(ORDER_STOP, 0, 0);
    game.Turn();
    // Stopped, unit 0 fights back; unit 1 is reloading.
    EXPECT_EQ(game.U(1).health, 40 - kHitDamage);
    // Still two hits: unit 1 fought back at turn 1 and, with a reload of 3, is not due again
    // before turn 4.
    EXPECT_EQ(game.U(0).health, 40 - 2 * kHitDamage);
}

TEST(MissionRulesTest, the_player_commands_only_side_0_and_only_while_playing)
{
    MissionWorld game(MissionText("briefing = \"Go\"\nunitcount = 2\nobjectivecount = 1\n",
                                  Unit(0, 0, 0, 0) + Unit(1, 11, 5, 1) + kDestroy));
    // The briefing key holds the mission in this phase until BeginPlay; the missions here without
    // that key play from the start.
    EXPECT_EQ(game.mission->Phase(), MissionPhase::briefing);
    EXPECT_FALSE(game.world.rules->MayCommand(0));
    EXPECT_FALSE(game.world.rules->UnitsRun());
    game.Turn();
    EXPECT_EQ(game.mission->Turn(), 0) << "the briefing's turns are not the mission's";
    game.mission->BeginPlay();
    EXPECT_TRUE(game.world.rules->MayCommand(0));
    EXPECT_FALSE(game.world.rules->MayCommand(1));
    EXPECT_FALSE(game.world.rules->MayCommand(5)) << "a free slot";
    EXPECT_EQ(game.world.rules->SideOf(1), 1);
    // Starts as zeros, so a MarkColour that returned true without filling it would fail against
    // Red's 255 0 0.
    SideColour colour{};
    ASSERT_TRUE(game.world.rules->MarkColour(1, colour));
    EXPECT_EQ(colour, (SideColour{255, 0, 0}));
}

TEST(MissionRulesTest, reinforcements_are_counted_down_and_at_0_the_button_makes_nothing)
{
    MissionWorld game(MissionText("unitcount = 1\nobjectivecount = 1\n", Unit(0, 11, 5, 1) + kDestroy));
    // The player's side has no reinforcements key: none.
    EXPECT_FALSE(game.world.rules->MaySpawn(0));

    std::string text = MissionText("unitcount = 1\nobjectivecount = 1\n", Unit(0, 11, 5, 1) + kDestroy);
    // In front of [side1] the key lands at the end of side 0's section.
    text.insert(text.find("[side1]"), "reinforcements = [ 1 0 ]\n");
    MissionWorld second(text);
    ASSERT_TRUE(second.world.rules->MaySpawn(0));
    EXPECT_FALSE(second.world.rules->MaySpawn(1));
    // The world makes the unit, then Spawned reports its slot to the rules. After both calls the
    // rules must know the unit's side and have one reinforcement less: 1 becomes 0.
    const int index = second.world.SpawnUnit(0, 0, 0);
    second.world.rules->Spawned(index);
    EXPECT_EQ(second.world.rules->SideOf(index), 0);
    EXPECT_EQ(second.mission->Reinforcements(0), 0);
    EXPECT_FALSE(second.world.rules->MaySpawn(0));
}

/// The live units of side 1.
int EnemiesAlive(MissionWorld& game)
{
    int live = 0;
    for (std::size_t i = 0; i < game.world.units.size(); ++i) {
        // GetUnit is asked first, so a slot without a live unit is not counted, whatever side
        // SideOf would give for it.
        if (game.world.GetUnit(int(i)) && game.mission->SideOf(int(i)) == 1) ++live;
    }
    return live;
}

TEST(MissionRulesTest, production_makes_a_unit_every_n_turns_up_to_its_cap_and_waits_for_a_taken_tile)
{
    // The player's unit at (0, 0) is far out of range of both (10, 5) and (10, 0), so no fight
    // changes the counts.
    std::string text = MissionText("unitcount = 1\nobjectivecount = 1\n", Unit(0, 0, 0, 0) + kDestroy);
    // The first two numbers are the spawn tile, the fourth the turns between units and the last
    // the cap. Inserted here, the keys belong to side 1.
    text.insert(text.find("[unit0]"), "productioncount = 1\nproduction = [ 10 5 0 4 2 ]\n");
    MissionWorld game(text);
    // Begins with an entry for turn 0, so that the index into the vector is the turn number.
    std::vector<int> countByTurn{0};
    for (int turn = 1; turn <= 120; ++turn) {
        // The first unit stands on the spawn tile until turn 10, so the
        // second, due at turn 8, waits for the tile.
        if (turn == 10 || turn == 100) {
            // Fatal, because a negative occupant would be turned into a huge index by U.
            ASSERT_GE(game.OccupantAt(10, 5), 0) << turn;
        }
        if (turn == 10) game.U(game.OccupantAt(10, 5)).GiveOrder(ORDER_MOVE, 10, 0);
        // Done before the turn runs, so the loss and its replacement fall into the same turn and
        // the count noted for turn 100 is 2 again. The removed unit is the one on the spawn tile,
        // so the tile is free too.
        if (turn == 100) game.world.RemoveUnit(game.OccupantAt(10, 5));
        game.Turn();
        countByTurn.push_back(EnemiesAlive(game));
    }
    EXPECT_EQ(countByTurn[3], 0);
    EXPECT_EQ(countByTurn[4], 1);
    EXPECT_EQ(countByTurn[40], 1) << "the tile is still taken";
    // Ordered before turn 10's unit step, the mover leaves its tile at its
    // 32nd frame (one pixel a frame), turn 41, and the due unit comes then.
    EXPECT_EQ(countByTurn[41], 2);
    EXPECT_EQ(countByTurn[99], 2) << "the cap of two holds";
    EXPECT_EQ(countByTurn[100], 2) << "a loss is made good at once when the production is due";
}

TEST(MissionRulesTest, difficulty_sets_the_pace_of_production)
{
    // Every 4 turns as the mission says on normal; twice as long on easy,
    // three quarters on hard.
    for (const auto& [difficulty, firstSpawn] : {std::pair{"easy", 8}, std::pair{"normal", 4}, std::pair{"hard", 3}}) {
        std::string text = MissionText(std::string("difficulty = \"") + difficulty + "\"\nunitcount = 1\nobjectivecount = 1\n",
                                       Unit(0, 0, 0, 0) + kDestroy);
        text.insert(text.find("[unit0]"), "productioncount = 1\nproduction = [ 10 5 0 4 2 ]\n");
        MissionWorld game(text);
        int spawnedAt = 0;
        // Ten turns leave room for the slowest case, 4 * 2 = 8; hard gives 4 * 3 / 4 = 3. Without
        // a spawn spawnedAt stays 0, which matches none of the expected turns.
        for (int turn = 1; turn <= 10 && !spawnedAt; ++turn) {
            game.Turn();
            if (EnemiesAlive(game) > 0) spawnedAt = turn;
        }
        EXPECT_EQ(spawnedAt, firstSpawn) << difficulty;
    }
}

TEST(MissionRulesTest, the_briefing_is_told_once_on_screen_and_the_result_when_it_comes)
{
    MissionWorld game(MissionText("briefing = \"Hold on\"\nunitcount = 2\nobjectivecount = 1\n", Unit(0, 0, 0, 0) + Unit(1, 11, 5, 1) +
                                                             Objective(0, "kind = \"survive\"\nturns = 3\n")));
    CRecordingSink sink;
    // Set after the constructor has started the mission, so the briefing heard below must be told
    // during the turns.
    game.world.events = &sink;
    game.Turn();
    game.Turn();
    const Heard briefing{GameEventKind::briefing, kNoSubject, kNoSubject, kNoSubject};
    EXPECT_EQ(sink.heard, std::vector<Heard>{briefing});
    game.mission->BeginPlay();
    // Survive is met on the third of these turns, as the two briefing turns do not count. The last
    // two show that the result is not told again.
    for (int turn = 0; turn < 5; ++turn) game.Turn();
    ASSERT_EQ(game.mission->Phase(), MissionPhase::victory);
    EXPECT_EQ(sink.heard, (std::vector<Heard>{briefing, {GameEventKind::victory, kNoSubject, kNoSubject, kNoSubject}}));
    // The sink is declared after the game and so is destroyed before it; the world must not hold a
    // pointer to it by then.
    game.world.events = nullptr;
}

// One mission and how it has to end. The counts in missionKeys must match the sections. The
// removal and the move go by fixed index, so the order of the units matters: unit 1 is the enemy
// in some cases and the player's in others.
struct ResultCase
{
    // Becomes part of the test's name through CaseTestName.
    const char* behaviour;
    std::string missionKeys;
    std::string sections;
    int killAtTurn;          // unit index 1 is removed at this turn (0: never)
    int moveTo;              // unit 0 is ordered to tile (moveTo, 0) at turn 1 (-1: never)
    MissionPhase result;
    int turn;                // the turn the result came at
};

class MissionResultTest : public testing::TestWithParam<ResultCase>
{
};

TEST_P(MissionResultTest, comes_at_the_stated_turn)
{
    const ResultCase& c = GetParam();
    MissionWorld game(MissionText(c.missionKeys, c.sections));
    // The bound of 200 stops a mission that does not end, which then fails on its phase; the
    // longest case needs 96 turns.
    for (int turn = 1; turn <= 200 && game.mission->Phase() == MissionPhase::playing; ++turn) {
        // Removed before the turn runs, so the rules judge the loss in that same turn: the last
        // enemy gone at turn 5 is victory at turn 5.
        if (turn == c.killAtTurn) game.world.RemoveUnit(1);
        // In the reach case the order is to tile 4, but the area already begins at tile 3. Three
        // tiles of 32 pixels at one pixel a turn make the expected turn 96.
        if (turn == 1 && c.moveTo >= 0) game.U(0).GiveOrder(ORDER_MOVE, c.moveTo, 0);
        game.Turn();
    }
    EXPECT_EQ(game.mission->Phase(), c.result);
    EXPECT_EQ(game.mission->Turn(), c.turn);
    const std::string expected = std::string("mission Test: ") +
                                 (c.result == MissionPhase::victory ? "victory" : "defeat") + " at turn " +
                                 std::to_string(c.turn);
    EXPECT_EQ(game.mission->ResultLine(), expected);
}

// Far more than 3.5 tiles apart, so the two do not hurt each other and disturb the expected turns.
// Unit 1 is the sole enemy, so removing it meets the destroy objective.
const std::string kTwoUnits = Unit(0, 0, 0, 0) + Unit(1, 11, 5, 1, "name = \"Chief\"\n");
const std::string kKeepTwo = Unit(0, 0, 0, 0, "name = \"Chief\"\n") + Unit(1, 11, 5, 1);

// Some cases let two outcomes fall on one turn to fix their order. A kept unit dying at turn 3
// beats survive being met at 3, and survive met at 7 beats a time limit of 7. So a broken keep
// comes first, then victory, then the time limit.
const ResultCase kResultCases[] = {
    {"destroy is met when no enemy is left", "unitcount = 2\nobjectivecount = 1\n", kTwoUnits + kDestroy, 5, -1,
     MissionPhase::victory, 5},
    {"survive is met at its turn", "unitcount = 2\nobjectivecount = 1\n",
     kTwoUnits + Objective(0, "kind = \"survive\"\nturns = 7\n"), 0, -1, MissionPhase::victory, 7},
    {"the time limit passing is defeat", "timelimit = 9\nunitcount = 2\nobjectivecount = 1\n",
     kTwoUnits + kDestroy, 0, -1, MissionPhase::defeat, 9},
    {"objectives met at the time limit win", "timelimit = 7\nunitcount = 2\nobjectivecount = 1\n",
     kTwoUnits + Objective(0, "kind = \"survive\"\nturns = 7\n"), 0, -1, MissionPhase::victory, 7},
    {"a kept unit's death is defeat even when the rest is met", "unitcount = 2\nobjectivecount = 2\n",
     Unit(0, 0, 0, 0) + Unit(1, 11, 5, 0, "name = \"Chief\"\n") + Unit(2, 0, 5, 1) +
         Objective(0, "kind = \"survive\"\nturns = 3\n") + Objective(1, "kind = \"keep\"\nunit = \"Chief\"\n"),
     3, -1, MissionPhase::defeat, 3},
    {"no unit and no reinforcement left is defeat", "unitcount = 2\nobjectivecount = 1\n",
     Unit(0, 5, 5, 1) + Unit(1, 11, 5, 0) + kDestroy, 4, -1, MissionPhase::defeat, 4},
    {"reach is met when a player unit stands in the area", "unitcount = 2\nareacount = 1\nobjectivecount = 1\n",
     kTwoUnits + "[area0]\nname = \"corner\"\nrect = [ 3 0 2 1 ]\n" +
         Objective(0, "kind = \"reach\"\narea = \"corner\"\n"),
     0, 4, MissionPhase::victory, 96},
};

INSTANTIATE_TEST_SUITE_P(Cases, MissionResultTest, testing::ValuesIn(kResultCases),
                         [](const testing::TestParamInfo<ResultCase>& info) {
                             // gtest wants unique names without spaces, so the sentence and the
                             // case's index go through CaseTestName.
                             return CaseTestName(info.index, info.param.behaviour);
                         });

// A mission that reads without error but has one fault against the map. The units must include a
// [unit0], since the production keys are inserted in front of it.
struct PlacementCase
{
    const char* behaviour;
    std::string units;
    std::string production;  // keys of side 1
    const char* message;
};

class MissionPlacementTest : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(MissionPlacementTest, is_refused_with_its_section)
{
    // A bare world is enough: the check comes before a mission is started, which MissionWorld
    // would do at once.
    TestWorld world(kMap);
    MissionFile file;
    std::vector<MissionError> errors;
    std::string text = MissionText("unitcount = 2\nobjectivecount = 1\n", GetParam().units + kDestroy);
    text.insert(text.find("[unit0]"), GetParam().production);
    ReadMission(text, file, errors);
    // Reading must succeed first, or the case would show a fault in its text rather than in its
    // placement.
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    errors = CheckMissionOnWorld(file, world.world);
    // Exactly one, so a single fault may not draw follow-up messages. Fatal, because the next line
    // reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(GetParam().message), std::string::npos) << errors[0].message;
}

// kMap is 12 tiles wide, so x = 12 is the first column off it, and its class 9 cells are (7, 3)
// and (8, 3). The rest of each mission is well placed, which keeps the errors at one.
const PlacementCase kPlacementCases[] = {
    {"an unknown unit type", Unit(0, 0, 0, 0) + Unit(1, 1, 0, 1, "", 7), "", "[unit1] no unit type has typeid 7"},
    {"a unit off the map", Unit(0, 0, 0, 0) + Unit(1, 12, 0, 1), "", "[unit1] tile (12, 0) is off the map"},
    {"a unit on closed terrain", Unit(0, 7, 3, 0) + Unit(1, 1, 0, 1), "", "[unit0] tile (7, 3) is closed"},
    {"two units on one tile", Unit(0, 1, 1, 0) + Unit(1, 1, 1, 1), "",
     "[unit1] another unit already stands on (1, 1)"},
    {"a spawn tile closed to its type", Unit(0, 0, 0, 0) + Unit(1, 1, 0, 1),
     "productioncount = 1\nproduction = [ 8 3 0 5 1 ]\n", "spawn tile (8, 3) is off the map or closed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MissionPlacementTest, testing::ValuesIn(kPlacementCases),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return CaseTestName(info.index, info.param.behaviour);
                         });

/// A game of two enemy units at home and the player's one far away; side 1
/// keeps one guard and sends waves of one every five turns.
std::string WaveMission(const std::string& difficulty)
{
    std::string text = MissionText("seed = 7\ndifficulty = \"" + difficulty + "\"\nunitcount = 3\nobjectivecount = 1\n",
                                   Unit(0, 0, 0, 0) + Unit(1, 11, 5, 1) + Unit(2, 10, 5, 1) + kDestroy);
    // Wave and pace repeat one number three times, so it makes no difference here which of the
    // three is used.
    text.insert(text.find("[unit0]"), "guard = [ 11 5 3 ]\nguards = 1\nwave = [ 1 1 1 ]\npace = [ 5 5 5 ]\n");
    return text;
}

// Digests the rules alone; units count just as far as AddToDigest puts them in.
std::uint64_t RulesDigest(const CWorld& world)
{
    CDigest digest;
    world.rules->AddToDigest(digest);
    return digest.Value();
}

TEST(ComputerPlayerTest, sends_a_wave_once_its_pace_allows_keeps_its_guard_and_plays_the_same_every_time)
{
    std::uint64_t digests[2] = {};
    // Two fresh games with the same text, seed and number of turns. A choice that rested on
    // anything else could make the digests differ.
    for (std::uint64_t& digest : digests) {
        MissionWorld game(WaveMission("normal"));
        game.mission->AddSidePlayer(std::make_unique<CComputerPlayer>(1, game.file.seed, game.file.difficulty));
        for (int turn = 1; turn <= 4; ++turn) game.Turn();
        EXPECT_EQ(game.U(2).order, ORDER_NONE) << "the pace has not come";
        game.Turn();
        EXPECT_EQ(game.U(1).order, ORDER_NONE) << "the guard, lowest index, stays";
        EXPECT_EQ(game.U(2).order, ORDER_ATTACK);
        EXPECT_EQ(game.U(2).targetUnit, 0);
        // Plays on well past the first wave, so that later choices can show in the digest too.
        for (int turn = 6; turn <= 300; ++turn) game.Turn();
        digest = RulesDigest(game.world);
    }
    EXPECT_EQ(digests[0], digests[1]);
}

TEST(ComputerPlayerTest, moves_a_unit_just_made_off_its_spawn_tile_so_that_production_goes_on)
{
    std::string text = MissionText("unitcount = 1\nobjectivecount = 1\n", Unit(0, 0, 0, 0) + kDestroy);
    // A wave of five is more than the cap of two can supply, so the order expected below is the
    // step off the tile and not an attack.
    text.insert(text.find("[unit0]"), "productioncount = 1\nproduction = [ 10 1 0 4 2 ]\nwave = [ 5 5 5 ]\n");
    MissionWorld game(text);
    game.mission->AddSidePlayer(std::make_unique<CComputerPlayer>(1, game.file.seed, game.file.difficulty));
    for (int turn = 1; turn <= 4; ++turn) game.Turn();
    ASSERT_EQ(EnemiesAlive(game), 1);
    // The unit can still be found on its spawn tile, as walking off it takes 32 turns.
    EXPECT_EQ(game.U(game.OccupantAt(10, 1)).order, ORDER_MOVE) << "sent off in the turn it was made";
    // The first unit needs until about turn 36 to leave the tile, so 80 turns give the second time
    // to appear.
    for (int turn = 5; turn <= 80; ++turn) game.Turn();
    EXPECT_EQ(EnemiesAlive(game), 2) << "the spawn tile came free for the second";
}

TEST(ComputerPlayerTest, hard_goes_for_the_unit_the_player_must_keep)
{
    std::string text = WaveMission("hard");
    // 13 is the length of the text replaced, as 18 is in the next line. The raised counts must
    // match the unit 3 and objective 1 appended after them.
    text.replace(text.find("unitcount = 3"), 13, "unitcount = 4");
    text.replace(text.find("objectivecount = 1"), 18, "objectivecount = 2");
    text += Unit(3, 0, 2, 0, "name = \"Chief\"\n") + Objective(1, "kind = \"keep\"\nunit = \"Chief\"\n");
    MissionWorld game(text);
    game.mission->AddSidePlayer(std::make_unique<CComputerPlayer>(1, game.file.seed, game.file.difficulty));
    // Five turns are the pace, so the first wave has just been sent.
    for (int turn = 1; turn <= 5; ++turn) game.Turn();
    EXPECT_EQ(game.U(2).order, ORDER_ATTACK);
    EXPECT_EQ(game.U(2).targetUnit, 3) << "not unit 0, which is as near";
}

}  // namespace
