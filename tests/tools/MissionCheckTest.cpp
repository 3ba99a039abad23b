// The data checker on a mission: a clean one gives no finding, each break
// gives its finding on the mission file's line, the reader's own findings
// come through as they are, and a data folder's mission.dat is checked.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/DataCheck.h"
#include "check/Finding.h"
#include "support/CaseName.h"
#include "support/TestScreen.h"
#include "tools/MissionFixture.h"

namespace {

namespace fs = std::filesystem;

/// One change to the fixture mission and the one finding it gives.
struct CheckCase
{
    const char* behaviour;
    std::string from;
    std::string to;
    int line;
    std::string message;
};

void PrintTo(const CheckCase& checked, std::ostream* out)
{
    *out << checked.behaviour;
}

const CheckCase kCases[] = {
    {"a unit type that is not loaded", "type = 1\ntile = [ 7 3 ]", "type = 2\ntile = [ 7 3 ]", 37,
     "[unit1] no unit type has typeid 2"},
    {"a unit off the map", "tile = [ 4 6 ]", "tile = [ 8 6 ]", 43, "[unit2] tile (8, 6) is off the map"},
    {"a unit on a terrain closed to it", "tile = [ 1 1 ]", "tile = [ 6 1 ]", 29,
     "[unit0] tile (6, 1) is closed to Tank"},
    {"two units on one tile", "tile = [ 4 6 ]", "tile = [ 1 1 ]", 43,
     "[unit2] another unit already stands on (1, 1)"},
    {"a spawn tile closed to its type", "[ 2 0 0 50 3 ]", "[ 7 0 0 50 3 ]", 22,
     "[side1] production: spawn tile (7, 0) is off the map or closed to Tank"},
    {"a side that is not declared (the reader's finding)", "side = 1\nfacing = 5", "side = 3\nfacing = 5", 40,
     "[unit1] side: expected an integer from 0 to 1"},
};

class MissionCheckTest : public ::testing::TestWithParam<CheckCase>
{
protected:
    /// The findings on the fixture map with mission as the mission file.
    std::vector<Finding> Check(const std::string& mission)
    {
        return CheckData(DUNMARCH_RUN_DIR, folder.Write("ford.gem", FixtureMap()), folder.Write("ford.mission", mission))
            .InFileOrder();
    }

    TempDir folder;
};

TEST_P(MissionCheckTest, GivesItsFindingOnItsLine)
{
    const CheckCase& checked = GetParam();
    ASSERT_TRUE(Check(kMission).empty()) << FormatText(Check(kMission));
    std::string mission = kMission;
    ASSERT_NE(mission.find(checked.from), std::string::npos) << checked.from;
    mission.replace(mission.find(checked.from), checked.from.size(), checked.to);
    EXPECT_EQ(FormatText(Check(mission)),
              folder.File("ford.mission") + ":" + std::to_string(checked.line) + ": error: " + checked.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

TEST(MissionDataCheckTest, TheDataFoldersMissionFileIsChecked)
{
    TempDir folder;
    fs::create_directory(folder.File("data"));
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(DUNMARCH_RUN_DIR) / "data")) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), folder.File("data/" + entry.path().filename().string()));
    }
    // The data's sounds too, which the checker opens.
    fs::copy(fs::path(DUNMARCH_RUN_DIR) / "data" / "sounds", folder.File("data/sounds"), fs::copy_options::recursive);
    EXPECT_FALSE(CheckData(folder.Path()).HasError()) << "no mission: nothing to check";
    // The fixture's boats stand on the default map's land.
    folder.Write("data/mission.dat", std::string(kMission).replace(kMission.find("tile = [ 7 3 ]"), 14, "tile = [ 1 2 ]"));
    const std::string file = folder.File("data/mission.dat");
    EXPECT_EQ(FormatText(CheckData(folder.Path()).InFileOrder()),
              file + ":23: error: [side1] production: spawn tile (7, 0) is off the map or closed to Boat\n" + file +
                  ":37: error: [unit1] tile (1, 2) is closed to Boat\n");
}

TEST(MissionDataCheckTest, TheCheckerChecksAMissionOfTheCommandLineOnTheMapBesideIt)
{
    TempDir folder;
    folder.Write("ford.gem", FixtureMap());
    const std::string mission = folder.Write("ford.mission", kMission);
    const auto run = [](const std::string& arguments) {
        const int status =
            std::system((std::string(DUNMARCH_CHECK_PROGRAM) + " " + arguments + " > /dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string data = std::string(DUNMARCH_RUN_DIR) + "/data";
    EXPECT_EQ(run("--mission " + mission + " " + data), 0);
    // On the default map, the fixture's boats stand on land.
    fs::copy_file(fs::path(data) / "map.gem", folder.File("ford.gem"), fs::copy_options::overwrite_existing);
    EXPECT_EQ(run("--mission " + mission + " " + data), 1);
    EXPECT_EQ(run(data + " --mission"), 2);
}

}  // namespace
