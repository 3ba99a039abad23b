// The mission file reader: a whole mission read back field by field, and a
// table of broken files, each with the line and the problem reported.
#include "mission/MissionFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CaseName.h"

namespace {

// Line numbers matter below: the title is line 1.
const std::string kGood = R"(Test mission
[mission]
title = "Hold the Ford"
briefing = "First line|Second line"
seed = 12345
timelimit = 6000
sidecount = 2
unitcount = 3
areacount = 1
objectivecount = 3

[side0]
name = "Blue Guard"
colour = [ 64 128 255 ]
reinforcements = [ 3 2 ]

[side1]
name = "Red Raiders"
colour = [ 220 48 48 ]
productioncount = 2
production = [ 30 30 0 300 6 ]
# the second line of production
production = [ 31 30 1 200 2 ]
guard = [ 30 31 6 ]
wave = [ 1 2 3 ]
pace = [ 900 600 300 ]
guards = 2

[unit0]
type = 0
tile = [ 5 5 ]
side = 0
health = 40
facing = 2
name = "Commander"

[unit1]
tile = [ 30 28 ]
side = 1
type = 1

[unit2]
type = 0
tile = [ 6 5 ]
side = 0

[area0]
name = "ford"
rect = [ 20 12 4 3 ]

[objective0]
kind = "destroy"
text = "Destroy the raiders"

[objective1]
kind = "reach"
area = "ford"

[objective2]
kind = "keep"
unit = "Commander"
)";

// Errors come back by value, so a test can check them in one expression, while mission is filled
// in place. Callers pass a fresh MissionFile, so no field can be left over from another text.
std::vector<MissionError> Read(const std::string& text, MissionFile& mission)
{
    std::vector<MissionError> errors;
    ReadMission(text, mission, errors);
    return errors;
}

/// kGood with the first occurrence of from replaced by to.
std::string Edited(const std::string& from, const std::string& to)
{
    // Works on a copy, so kGood stays whole for the next case. Only the first match changes, which
    // is why some callers pass two lines: "type = 0" alone would hit unit0, but followed by "tile
    // = [ 6 5 ]" it picks unit2.
    std::string text = kGood;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Without this check, a text that is not found would make replace throw for a position past
    // the end, instead of just failing the expectation.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(MissionFileTest, reads_every_field_of_a_whole_mission)
{
    MissionFile mission;
    const std::vector<MissionError> errors = Read(kGood, mission);
    // gtest evaluates the streamed part only on failure, so front() is never called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front().line << ": " << errors.front().message;

    EXPECT_EQ(mission.title, "Hold the Ford");
    // The bar in the file's briefing separates lines.
    EXPECT_EQ(mission.briefing, (std::vector<std::string>{"First line", "Second line"}));
    EXPECT_EQ(mission.seed, 12345u);
    EXPECT_EQ(mission.timelimit, 6000);
    // kGood has no difficulty key, so this is the default.
    EXPECT_EQ(mission.difficulty, Difficulty::normal);

    ASSERT_EQ(mission.sides.size(), 2u);
    EXPECT_EQ(mission.sides[0].name, "Blue Guard");
    EXPECT_EQ(mission.sides[0].colour, (std::array<std::uint8_t, 3>{64, 128, 255}));
    EXPECT_EQ(mission.sides[0].reinforcements, (std::array<std::int32_t, 2>{3, 2}));
    const MissionSide& enemy = mission.sides[1];
    ASSERT_EQ(enemy.production.size(), 2u);
    EXPECT_EQ(enemy.production[0].every, 300);
    EXPECT_EQ(enemy.production[0].cap, 6);
    EXPECT_EQ(enemy.production[1].type, 1);
    EXPECT_EQ(enemy.production[1].line, 23);
    // The radius is the third number of the guard list, after 30 and 31.
    EXPECT_EQ(enemy.behaviour.guardRadius, 6);
    EXPECT_EQ(enemy.behaviour.wave, (std::array<std::int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(enemy.behaviour.pace, (std::array<std::int32_t, 3>{900, 600, 300}));
    EXPECT_EQ(enemy.behaviour.guards, 2);

    ASSERT_EQ(mission.units.size(), 3u);
    const MissionUnit& commander = mission.units[0];
    EXPECT_EQ(commander.x, 5);
    EXPECT_EQ(commander.health, 40);
    EXPECT_EQ(commander.facing, 2);
    EXPECT_EQ(commander.name, "Commander");
    // Keys of a section stand in any order; optional ones take defaults.
    EXPECT_EQ(mission.units[1].type, 1);
    EXPECT_EQ(mission.units[1].y, 28);
    EXPECT_EQ(mission.units[1].health, 0);
    EXPECT_EQ(mission.units[1].facing, 0);

    ASSERT_EQ(mission.objectives.size(), 3u);
    EXPECT_EQ(mission.objectives[1].kind, ObjectiveKind::reach);
    // The file names an area or a unit, and the reader turns the name into an index: "ford" is
    // area 0 and "Commander" is unit 0.
    EXPECT_EQ(mission.objectives[1].area, 0);
    EXPECT_EQ(mission.objectives[2].unit, 0);
    EXPECT_EQ(ObjectiveText(mission, mission.objectives[0]), "Destroy the raiders");
    // This objective has no text key, so its sentence is built from the kind and the name of its
    // area; the one before it shows that a written text is used as it stands.
    EXPECT_EQ(ObjectiveText(mission, mission.objectives[1]), "Bring a unit to ford");
    EXPECT_EQ(ObjectiveText(mission, mission.objectives[2]), "Keep Commander alive");
}

// The first round removes the whole line, the second leaves an empty string. Both must give an
// empty list, and not a list holding one empty line.
TEST(MissionFileTest, a_missing_briefing_or_an_empty_one_means_no_briefing_screen)
{
    for (const char* line : {"", "briefing = \"\"\n"}) {
        MissionFile mission;
        EXPECT_TRUE(Read(Edited("briefing = \"First line|Second line\"\n", line), mission).empty());
        EXPECT_TRUE(mission.briefing.empty()) << line;
    }
}

struct BrokenCase
{
    const char* behaviour;
    std::string text;
    int line;               // the line reported first
    const char* message;    // a part of its message
};

class MissionFileBrokenTest : public testing::TestWithParam<BrokenCase>
{
};

// Only the first error is checked, so later ones that follow from the same break do not matter.
// The list must be known not to be empty before front() is used.
TEST_P(MissionFileBrokenTest, is_refused_on_its_line)
{
    MissionFile mission;
    const std::vector<MissionError> errors = Read(GetParam().text, mission);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().line, GetParam().line) << errors.front().message;
    EXPECT_NE(errors.front().message.find(GetParam().message), std::string::npos) << errors.front().message;
}

// The table calls Edited while the program's static data is being set up, so kGood has to be
// defined above it in this file. A malformed or out-of-range value is mostly reported on its own
// line, but a missing key, a name not found or a bad objective kind on the line of its section's
// header: the unit without a tile gives 42, where [unit2] stands. In the last case, the position
// found in kGood still fits the edited text because "3" and "1" are equally long, and with a count
// of 1 the inserted [objective0] is the only objective wanted.
const BrokenCase kBrokenCases[] = {
    {"no mission section", "Title\n[other]\n", 0, "no section [mission]"},
    {"a side count of one", Edited("sidecount = 2", "sidecount = 1"), 7, "sidecount: expected an integer from 2"},
    {"a missing side section", Edited("[side1]", "[sideX]"), 0, "no section [side1]"},
    {"a colour out of range", Edited("[ 64 128 255 ]", "[ 64 128 256 ]"), 14, "colour"},
    {"a colour list cut short", Edited("[ 64 128 255 ]", "[ 64 128 ]"), 14, "colour"},
    {"a title too long", Edited("Hold the Ford", std::string(64, 'x')), 3, "at most 63"},
    {"a title without quotes", Edited("\"Hold the Ford\"", "Hold"), 3, "double quotes"},
    {"a key without its equals sign", Edited("seed = 12345", "seed 12345"), 5, "\"key = value\""},
    {"an unknown difficulty", Edited("seed = 12345", "difficulty = \"brutal\""), 2, "difficulty"},
    {"a seed that is not a number", Edited("seed = 12345", "seed = twelve"), 5, "an integer"},
    {"a unit of an undeclared side", Edited("side = 1\ntype = 1", "side = 2\ntype = 1"), 39, "side"},
    {"a unit facing 8", Edited("facing = 2", "facing = 8"), 34, "facing"},
    {"a unit without its tile", Edited("tile = [ 6 5 ]\n", ""), 42, "has no key \"tile\""},
    // A key of a later section is not the missing key of this one.
    {"a key only in a later section", Edited("type = 0\ntile = [ 6 5 ]", "tile = [ 6 5 ]"), 42,
     "has no key \"type\""},
    {"a production every 0 turns", Edited("[ 30 30 0 300 6 ]", "[ 30 30 0 0 6 ]"), 21, "every at least 1"},
    {"fewer production lines than the count", Edited("productioncount = 2", "productioncount = 3"), 17,
     "has no key \"production\""},
    {"an empty area", Edited("[ 20 12 4 3 ]", "[ 20 12 0 3 ]"), 47, "at least 1"},
    {"an unknown objective kind", Edited("kind = \"destroy\"", "kind = \"conquer\""), 51, "not one of"},
    {"an objective naming a missing area", Edited("area = \"ford\"", "area = \"bridge\""), 55, "no area"},
    {"an objective naming a missing unit", Edited("unit = \"Commander\"", "unit = \"Chief\""), 59, "no unit"},
    {"a survive objective without turns", Edited("kind = \"reach\"\narea = \"ford\"", "kind = \"survive\""), 55,
     "has no key \"turns\""},
    {"two units of one name", Edited("side = 1\ntype = 1", "side = 1\ntype = 1\nname = \"Commander\""), 37,
     "two units"},
    {"only keep objectives",
     Edited("objectivecount = 3", "objectivecount = 1").replace(kGood.find("[objective0]"), 0,
                                                                "[objective0]\nkind = \"keep\"\nunit = \"Commander\"\n"),
     2, "every objective is \"keep\""},
};

// The descriptions contain spaces, which gtest does not allow in a test name, so the name is made
// by CaseTestName from the index and the text.
INSTANTIATE_TEST_SUITE_P(Cases, MissionFileBrokenTest, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                             return CaseTestName(info.index, info.param.behaviour);
                         });

TEST(MissionFileTest, a_file_that_cannot_be_read_is_one_error_of_the_whole_file)
{
    MissionFile mission;
    std::vector<MissionError> errors;
    EXPECT_FALSE(LoadMission("no/such/mission.dat", mission, errors));
    ASSERT_EQ(errors.size(), 1u);
    // The file name shown is the one handed to FormatMissionError, here a different one from the
    // path that was tried; the error itself supplies the line and the message.
    EXPECT_EQ(FormatMissionError("m.dat", errors[0]), "m.dat:0: error: cannot be read");
}

}  // namespace
