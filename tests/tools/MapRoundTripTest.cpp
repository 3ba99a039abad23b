// Exporting a data folder's map to Tiled and importing it back keeps every
// value of every cell and the title; the tileset names each tile's
// terrain; the command line tells a failed import from one that the data
// checker finds fault with.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the built tool; its exit status, with what it printed in output.
int RunMapTool(const std::string& arguments, std::string* output = nullptr)
{
    const std::string printed = fs::temp_directory_path() / ("dunmarch-map-out-" + std::to_string(getpid()));
    const int status = std::system((std::string(DUNMARCH_MAP_PROGRAM) + " " + arguments + " > " + printed + " 2>&1").c_str());
    if (output) *output = ReadText(printed);
    fs::remove(printed);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MapRoundTripTest : public ::testing::Test
{
protected:
    /// A game folder holding a copy of the default data.
    std::string CopyOfDefaultData()
    {
        fs::copy(fs::path(DUNMARCH_RUN_DIR) / "data", folder.File("data"), fs::copy_options::recursive);
        return folder.Path();
    }

    void ExpectSameMap(const std::string& original, const std::string& imported)
    {
        const GameMap before = ReadGameMap(original);
        const GameMap after = ReadGameMap(imported);
        EXPECT_EQ(after.title, before.title);
        ASSERT_EQ(after.width, before.width);
        ASSERT_EQ(after.height, before.height);
        for (std::size_t i = 0; i < before.cells.size(); ++i) {
            const MapCell& a = before.cells[i];
            const MapCell& b = after.cells[i];
            ASSERT_TRUE(a.aux1 == b.aux1 && a.tile == b.tile && a.aux3 == b.aux3 && a.aux4 == b.aux4) << "cell " << i;
        }
    }

    TempDir folder;
};

TEST_F(MapRoundTripTest, TheDefaultMapAndOneOfExtremeValuesComeBackIdentical)
{
    const std::string tmx = folder.File("default.tmx");
    ExportMap(DUNMARCH_RUN_DIR, tmx);
    ImportMap(tmx, DUNMARCH_RUN_DIR, folder.File("default.gem"), std::nullopt);
    ExpectSameMap(std::string(DUNMARCH_RUN_DIR) + "/data/map.gem", folder.File("default.gem"));
    EXPECT_EQ(ReadText(tmx).find("aux"), std::string::npos) << "values that are 0 everywhere are not written";

    const std::string game = CopyOfDefaultData();
    fs::copy_file(kValuesMap, folder.File("data/map.gem"), fs::copy_options::overwrite_existing);
    ExportMap(game, folder.File("values.tmx"));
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
    EXPECT_NE(tsx.find("<image source=\"" + fs::relative(fs::path(DUNMARCH_RUN_DIR) / "data/palette.bmp", folder.Path()).string() + "\""),
              std::string::npos);
    const std::string deepWater = "<tile id=\"756\">\n  <properties>\n   <property name=\"terrain\" type=\"int\" value=\"6\" />\n"
                                  "   <property name=\"terrainName\" value=\"deep water\" />";
    EXPECT_NE(tsx.find(deepWater), std::string::npos) << tsx.substr(0, 2000);

    const std::string game = CopyOfDefaultData();
    folder.Write("data/terrain.dat", "names\n# mine\n[terrains]\nclass6 = \"abyss\"\n");
    ExportMap(game, folder.File("named.tmx"));
    const std::string named = ReadText(folder.File("named.tsx"));
    EXPECT_NE(named.find("value=\"abyss\""), std::string::npos);
    EXPECT_EQ(named.find("value=\"grass\""), std::string::npos) << "a table of the data replaces the defaults";
}

TEST_F(MapRoundTripTest, ATileTiledCannotShowIsNotExported)
{
    const std::string game = CopyOfDefaultData();
    folder.Write("data/map.gem", "bad tile\n2 1\n0 3 0 0  0 -1 0 0\n");
    try {
        ExportMap(game, folder.File("bad.tmx"));
        FAIL() << "exported";
    } catch (const CMapError& error) {
        EXPECT_EQ(error.file, folder.File("data/map.gem"));
        EXPECT_STREQ(error.what(), "cell (1, 0): tile -1 lies outside the tile sheet (tiles 0 to 1637), which Tiled cannot show");
    }
}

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
    for (int row = 0; row < 5; ++row) at = text.find('\n', at) + 1;
    for (int column = 0; column < 5; ++column) at = text.find(',', at) + 1;
    text.replace(at, text.find(',', at) - at, "757");
    folder.Write("spawn.tmx", text);
    EXPECT_EQ(RunMapTool("import " + folder.File("spawn.tmx") + " " + data + " --out " + folder.File("spawn.gem"), &printed), 3);
    EXPECT_EQ(printed, folder.File("spawn.gem") + ":8: error: the tile (5, 5) of the button \"btnnewtank\" has terrain "
                       "class 6, closed to unit type 0 (\"Tank\"): the button makes no unit\n");
    EXPECT_TRUE(fs::exists(folder.File("spawn.gem")));

    EXPECT_EQ(RunMapTool("import " + folder.File("gone.tmx") + " " + data + " --out " + folder.File("gone.gem"), &printed), 1);
    EXPECT_EQ(printed, folder.File("gone.tmx") + ":0: error: cannot be opened\n");
    EXPECT_FALSE(fs::exists(folder.File("gone.gem")));
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + data + " --fill 1638", &printed), 1);
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + folder.Path()), 2) << "a folder not named data";
    EXPECT_EQ(RunMapTool("import " + folder.File("map.tmx") + " " + data + " --fill grass"), 2);
    EXPECT_EQ(RunMapTool("export " + data + " " + folder.File("x.tmx") + " --out y"), 2);
    EXPECT_EQ(RunMapTool("export " + data + " " + folder.File("x.tsx")), 2) << "the map would overwrite its tileset";
    EXPECT_EQ(RunMapTool("convert " + data + " " + folder.File("x.tmx")), 2);
    EXPECT_EQ(RunMapTool("render " + data), 2);
}

}  // namespace
