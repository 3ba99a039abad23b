// Exporting a data folder's map to Tiled and importing it back keeps every
// value of every cell and the title; the tileset names each tile's
// terrain; the command line tells a failed import from one that the data
// checker finds fault with.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/GameMap.h"
#include "map/MapCommands.h"
#include "map/MapError.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

/// 8 x 8 cells whose unused values run to both ends of 32 bits, written in
/// hexadecimal and octal too, with open tiles on both spawn points.
const std::string kValuesMap = std::string(DUNMARCH_SOURCE_DIR) + "/tests/tools/maps/values.gem";

// A file that cannot be opened reads as an empty string rather than an error, so a test that looks
// for text in it fails at the search.
std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as they were written, which the byte-for-byte comparisons and
    // the searches across "\n" rely on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the built tool; its exit status, with what it printed in output.
int RunMapTool(const std::string& arguments, std::string* output = nullptr)
{
    // The process id keeps test processes that run side by side from writing over each other's
    // output.
    const std::string printed = fs::temp_directory_path() / ("dunmarch-map-out-" + std::to_string(getpid()));
    // The shell splits arguments at spaces, so paths passed here must hold none. 2>&1 has to
    // follow the file redirection for both streams to land in that file.
    const int status = std::system((std::string(DUNMARCH_MAP_PROGRAM) + " " + arguments + " > " + printed + " 2>&1").c_str());
    if (output) *output = ReadText(printed);
    fs::remove(printed);
    // std::system returns a wait status, not the exit code: on Linux an exit with 3 comes back as
    // 768. -1 stands for a shell that could not be run or was ended by a signal, and no test
    // expects it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MapRoundTripTest : public ::testing::Test
{
protected:
    /// A game folder holding a copy of the default data.
    std::string CopyOfDefaultData()
    {
        // The copy lets a test replace map.gem or terrain.dat without changing the data the other
        // tests read. The returned folder is the parent of data, as ExportMap and ImportMap take
        // it, while the command line is given the data folder itself.
        fs::copy(fs::path(DUNMARCH_RUN_DIR) / "data", folder.File("data"), fs::copy_options::recursive);
        return folder.Path();
    }

    // Both files go through ReadGameMap, so a number may be written differently, say in decimal
    // instead of hexadecimal, and still count as the same. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void ExpectSameMap(const std::string& original, const std::string& imported)
    {
        const GameMap before = ReadGameMap(original);
        const GameMap after = ReadGameMap(imported);
        EXPECT_EQ(after.title, before.title);
        // The sizes must agree before the loop, which uses the indices of before.cells on
        // after.cells.
        ASSERT_EQ(after.width, before.width);
        ASSERT_EQ(after.height, before.height);
        for (std::size_t i = 0; i < before.cells.size(); ++i) {
            const MapCell& a = before.cells[i];
            const MapCell& b = after.cells[i];
            ASSERT_TRUE(a.aux1 == b.aux1 && a.tile == b.tile && a.aux3 == b.aux3 && a.aux4 == b.aux4) << "cell " << i;
        }
    }

    // GoogleTest builds a new fixture object for each test, so the tests can reuse names such as
    // map.tmx.
    TempDir folder;
};

TEST_F(MapRoundTripTest, TheDefaultMapAndOneOfExtremeValuesComeBackIdentical)
{
    const std::string tmx = folder.File("default.tmx");
    ExportMap(DUNMARCH_RUN_DIR, tmx);
    // The import goes to a file of its own, which leaves the original map in place to compare
    // with.
    ImportMap(tmx, DUNMARCH_RUN_DIR, folder.File("default.gem"), std::nullopt);
    ExpectSameMap(std::string(DUNMARCH_RUN_DIR) + "/data/map.gem", folder.File("default.gem"));
    EXPECT_EQ(ReadText(tmx).find("aux"), std::string::npos) << "values that are 0 everywhere are not written";

    const std::string game = CopyOfDefaultData();
    // The copied data already holds a map.gem, and copy_file would throw without
    // overwrite_existing.
    fs::copy_file(kValuesMap, folder.File("data/map.gem"), fs::copy_options::overwrite_existing);
    ExportMap(game, folder.File("values.tmx"));
    // ImportMap is given the game folder as well as the Tiled file; finding the names here shows
    // that the export itself carries these values.
    for (const char* property : {"name=\"aux1\"", "name=\"aux3\"", "name=\"aux4\"", "name=\"title\""}) {
        EXPECT_NE(ReadText(folder.File("values.tmx")).find(property), std::string::npos) << property;
    }
    ImportMap(folder.File("values.tmx"), game, folder.File("values.gem"), std::nullopt);
    ExpectSameMap(folder.File("data/map.gem"), folder.File("values.gem"));
}

TEST_F(MapRoundTripTest, TheTilesetNamesEachTilesTerrainFromTheDataOrTheDefaults)
{
    ExportMap(DUNMARCH_RUN_DIR, folder.File("map.tmx"));
    const std::string tsx = ReadText(folder.File("map.tsx"));
    // The image path is relative to the folder the tileset lies in, not to the game folder or the
    // working directory.
    EXPECT_NE(tsx.find("<image source=\"" + fs::relative(fs::path(DUNMARCH_RUN_DIR) / "data/palette.bmp", folder.Path()).string() + "\""),
              std::string::npos);
    const std::string deepWater = "<tile id=\"756\">\n  <properties>\n   <property name=\"terrain\" type=\"int\" value=\"6\" />\n"
                                  "   <property name=\"terrainName\" value=\"deep water\" />";
    EXPECT_NE(tsx.find(deepWater), std::string::npos) << tsx.substr(0, 2000);

    const std::string game = CopyOfDefaultData();
    // This table names class 6 alone, so the absence of "grass" below shows that the default names
    // are not merged in.
    folder.Write("data/terrain.dat", "names\n# mine\n[terrains]\nclass6 = \"abyss\"\n");
    ExportMap(game, folder.File("named.tmx"));
    const std::string named = ReadText(folder.File("named.tsx"));
    EXPECT_NE(named.find("value=\"abyss\""), std::string::npos);
    EXPECT_EQ(named.find("value=\"grass\""), std::string::npos) << "a table of the data replaces the defaults";
}

TEST_F(MapRoundTripTest, AMapTiledCannotShowIsNotExportedAndNothingIsWritten)
{
    const std::string game = CopyOfDefaultData();
    const struct
    {
        // A cell is four numbers with the tile second, so "0 3 0 0  0 -1 0 0" puts -1 in column 1
        // of row 0, reported as cell (1, 0). Title columns count from 1: the four letters of
        // "bell" place \a at column 5.
        std::string map;
        const char* error;
    } cases[] = {
        {"bad tile\n2 1\n0 3 0 0  0 -1 0 0\n",
         "cell (1, 0): tile -1 lies outside the tile sheet (tiles 0 to 1637), which Tiled cannot show"},
        {std::string("bell\a title\n1 1\n0 3 0 0\n"),
         "line 1: the title holds the control character 0x07 at column 5, which a Tiled map cannot hold; take it "
         "out of the title line"},
        {std::string("escape \x1b[1m\n1 1\n0 3 0 0\n"),
         "line 1: the title holds the control character 0x1B at column 8, which a Tiled map cannot hold; take it "
         "out of the title line"},
    };
    for (const auto& map : cases) {
        folder.Write("data/map.gem", map.map);
        try {
            ExportMap(game, folder.File("bad.tmx"));
            ADD_FAILURE() << "exported: " << map.error;
        } catch (const CMapError& error) {
            // The error names the map that was read, not the Tiled file that was to be written.
            EXPECT_EQ(error.file, folder.File("data/map.gem"));
            EXPECT_STREQ(error.what(), map.error);
        }
        EXPECT_FALSE(fs::exists(folder.File("bad.tmx")) || fs::exists(folder.File("bad.tsx"))) << map.error;
    }
    // A tab stands in an XML attribute as it is: the title goes through.
    folder.Write("data/map.gem", "tab\there\n1 1\n0 3 0 0\n");
    ExportMap(game, folder.File("tab.tmx"));
    ImportMap(folder.File("tab.tmx"), game, folder.File("tab.gem"), std::nullopt);
    EXPECT_EQ(ReadGameMap(folder.File("tab.gem")).title, "tab\there");
}

TEST_F(MapRoundTripTest, AMapThatCannotBeWrittenLeavesNoTilesetBehindNorDamagesTheOldOnes)
{
    ExportMap(DUNMARCH_RUN_DIR, folder.File("old.tmx"));
    const std::string oldMap = ReadText(folder.File("old.tmx"));
    const std::string oldTileset = ReadText(folder.File("old.tsx"));
    // A folder where the map is written first makes its writing fail after
    // the tileset's.
    for (const char* name : {"new", "old"}) {
        // "new" has no earlier export and "old" has one, so the loop covers both a tileset to be
        // taken away and one to be kept.
        fs::create_directory(folder.File(name + std::string(".tmx.part")));
        EXPECT_THROW(ExportMap(DUNMARCH_RUN_DIR, folder.File(name + std::string(".tmx"))), CMapError) << name;
        fs::remove(folder.File(name + std::string(".tmx.part")));
    }
    EXPECT_FALSE(fs::exists(folder.File("new.tsx")));
    EXPECT_FALSE(fs::exists(folder.File("new.tmx")));
    EXPECT_EQ(ReadText(folder.File("old.tmx")), oldMap);
    EXPECT_EQ(ReadText(folder.File("old.tsx")), oldTileset);
    // Listing the whole folder also catches leftover temporary files under names the test does not
    // know. Directory order is unspecified, hence the sort.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"old.tmx", "old.tsx"}));
}

// The statuses told apart are 0 for success, 1 for a failure, 2 for wrong usage and 3 for a map
// that was written but in which the checker finds an error.
TEST_F(MapRoundTripTest, ExitStatusTellsUsageFailureAndTheCheckersErrors)
{
    const std::string game = CopyOfDefaultData();
    const std::string data = folder.File("data");
    std::string printed;
    ASSERT_EQ(RunMapTool("export " + data + " " + folder.File("map.tmx"), &printed), 0) << printed;
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + data, &printed), 0) << printed;
    EXPECT_EQ(printed, "") << "the default map passes the checker";

    // Deep water on the tank's spawn tile (5, 5): written, and reported.
    std::string text = ReadText(folder.File("map.tmx"));
    std::size_t at = text.find("<data encoding=\"csv\">\n");
    ASSERT_NE(at, std::string::npos);
    at += std::string("<data encoding=\"csv\">\n").size();
    // Skipping five line ends passes rows 0 to 4, and skipping five commas then passes columns 0
    // to 4, which leaves at on the first digit of cell (5, 5).
    for (int row = 0; row < 5; ++row) at = text.find('\n', at) + 1;
    for (int column = 0; column < 5; ++column) at = text.find(',', at) + 1;
    // The layer's numbers are one higher than the tileset's ids, since 0 means an empty cell in
    // Tiled: 757 is the tile with id 756, deep water. The search for the next comma works because
    // column 5 is not the last of its row.
    text.replace(at, text.find(',', at) - at, "757");
    folder.Write("spawn.tmx", text);
    EXPECT_EQ(RunMapTool("import " + folder.File("spawn.tmx") + " " + data + " --out " + folder.File("spawn.gem"), &printed), 3);
    EXPECT_EQ(printed, folder.File("spawn.gem") + ":8: error: the tile (5, 5) of the button \"btnnewtank\" has terrain "
                       "class 6, closed to unit type 0 (\"Tank\"): the button makes no unit\n");
    EXPECT_TRUE(fs::exists(folder.File("spawn.gem")));

    EXPECT_EQ(RunMapTool("import " + folder.File("gone.tmx") + " " + data + " --out " + folder.File("gone.gem"), &printed), 1);
    EXPECT_EQ(printed, folder.File("gone.tmx") + ":0: error: cannot be opened\n");
    EXPECT_FALSE(fs::exists(folder.File("gone.gem")));
    // The sheet ends at tile 1637, so 1638 is a well-formed number that fails as a value, with
    // status 1; "grass" below is no number and counts as wrong usage.
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + data + " --fill 1638", &printed), 1);
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + folder.Path()), 2) << "a folder not named data";
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + data + " --fill grass"), 2);
    EXPECT_EQ(RunMapTool("export " + data + " " + folder.File("x.tmx") + " --out y"), 2);
    EXPECT_EQ(RunMapTool("export " + data + " " + folder.File("x.tsx")), 2) << "the map would overwrite its tileset";
    // The ending is accepted in capitals too, and the tileset still gets a lower-case .tsx.
    EXPECT_EQ(RunMapTool("export " + data + " " + folder.File("x.TMX"), &printed), 0) << printed;
    EXPECT_TRUE(fs::exists(folder.File("x.tsx")));
    EXPECT_EQ(RunMapTool("import " + folder.File("x.TMX") + " " + data + " --out " + folder.File("x.gem"), &printed), 0)
        << printed;
    EXPECT_EQ(RunMapTool("convert " + data + " " + folder.File("x.tmx")), 2);
    EXPECT_EQ(RunMapTool("render " + data), 2);
}

}  // namespace
