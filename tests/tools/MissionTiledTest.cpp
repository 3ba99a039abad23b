// Missions in Tiled: a mission exported and imported again is the same
// mission, also as Tiled 1.9 saves its objects, off the grid or flipped;
// each thing the game cannot play is refused with the file, the layer and
// the object (or the map property), and nothing is written.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapCommands.h"
#include "map/MapError.h"
#include "mission/MissionFile.h"
#include "support/CaseName.h"
#include "support/TestScreen.h"
#include "tools/MissionFixture.h"

namespace {

namespace fs = std::filesystem;

// Takes a small mission out to Tiled's format and back, and checks that nothing is lost on the
// way. SetUp writes the map and the mission into a temporary folder and exports them once; most
// tests then edit the exported text, pass it to Import, and compare either the reloaded mission
// with the original through Describe or the refusal word for word. Import writes to the same
// back.gem and back.mission each time, so a test that imports repeatedly deletes both in between.
// A separate test holds the shipped missions of the build against their Tiled sources.
std::string ReadText(const std::string& path)
{
    // Binary mode keeps line endings as stored, which the byte-for-byte comparisons below rely on.
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every value of a mission the game plays by, one per line, to compare
/// two missions and show where they differ.
std::string Describe(const MissionFile& m)
{
    // Lists are written in the order the mission holds them, so the same units in another order
    // count as a difference. A value left out here is not compared: a new mission key needs its
    // place in this text.
    std::ostringstream out;
    // The int casts here and below print a number even where the field is an enum or a single
    // byte, which a stream would refuse or print as a character.
    out << "title " << m.title << "\nseed " << m.seed << " timelimit " << m.timelimit << " difficulty "
        << int(m.difficulty) << "\n";
    for (const std::string& line : m.briefing) out << "briefing " << line << "\n";
    for (const MissionSide& s : m.sides) {
        out << "side " << s.name << " " << int(s.colour[0]) << " " << int(s.colour[1]) << " " << int(s.colour[2])
            << " reinforcements " << s.reinforcements[0] << " " << s.reinforcements[1] << "\n";
        for (const MissionProduction& p : s.production) {
            out << " production " << p.x << " " << p.y << " " << p.type << " " << p.every << " " << p.cap << "\n";
        }
        const MissionBehaviour& b = s.behaviour;
        out << " guard " << b.guardX << " " << b.guardY << " " << b.guardRadius << " guards " << b.guards;
        // Wave and pace have one value per difficulty; all of them are printed, not just those of
        // the mission's own difficulty, so a loss in another one shows too.
        for (int i = 0; i < kDifficulties; ++i) out << " wave " << b.wave[std::size_t(i)] << " pace " << b.pace[std::size_t(i)];
        out << "\n";
    }
    for (const MissionUnit& u : m.units) {
        out << "unit " << u.type << " (" << u.x << ", " << u.y << ") side " << u.side << " health " << u.health
            << " facing " << u.facing << " name " << u.name << "\n";
    }
    for (const MissionArea& a : m.areas) out << "area " << a.name << " " << a.x << " " << a.y << " " << a.w << " " << a.h << "\n";
    for (const MissionObjective& o : m.objectives) {
        out << "objective " << int(o.kind) << " " << o.text << " area " << o.area << " turns " << o.turns << " unit "
            << o.unit << "\n";
    }
    return out.str();
}

// Compares what LoadMission makes of a file rather than the file's text, so layout does not
// matter. A failed load fails the test with its first error but does not stop it; the caller gets
// the mission as far as it was filled.
MissionFile Load(const std::string& file)
{
    MissionFile mission;
    std::vector<MissionError> errors;
    EXPECT_TRUE(LoadMission(file.c_str(), mission, errors)) << (errors.empty() ? "" : errors.front().message);
    return mission;
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder that holds the
// mission and its export, but no back.gem or back.mission yet.
class MissionTiledTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The export is given both files by path, so they must be on disk before it runs.
        folder.Write("ford.gem", FixtureMap());
        folder.Write("ford.mission", kMission);
        ExportMission(DUNMARCH_RUN_DIR, folder.File("ford.gem"), folder.File("ford.mission"), folder.File("ford.tmx"));
        // Read once and then only copied, so each edit in a test starts from the same unedited
        // export.
        exported = ReadText(folder.File("ford.tmx"));
    }

    /// Imports text (written as name beside the export's tilesets) into
    /// back.gem and back.mission; the error as printed, without the folder,
    /// or "" when it imported.
    std::string Import(const std::string& text, const std::string& name = "edited.tmx")
    {
        // Write returns the full path. The file has to lie in this folder because the text names
        // its tilesets relative to itself.
        const std::string file = folder.Write(name, text);
        try {
            // Only the map's path is passed; the import puts the mission beside it under the same
            // stem, which is why the tests look for back.mission.
            ImportMap(file, DUNMARCH_RUN_DIR, folder.File("back.gem"), std::nullopt);
        } catch (const CMapError& error) {
            // These two checks mean something only if no earlier import left its output in the
            // folder.
            EXPECT_FALSE(fs::exists(folder.File("back.gem"))) << "a refused import wrote the map";
            EXPECT_FALSE(fs::exists(folder.File("back.mission"))) << "a refused import wrote the mission";
            // The temporary folder is cut from the path so that the expected text can be a
            // constant, such as "edited.tmx:0: layer ...".
            return fs::path(error.file).filename().string() + ":" + std::to_string(error.line) + ": " + error.what();
        }
        return "";
    }

    /// The export with the first from replaced by to.
    std::string Edited(const std::string& from, const std::string& to) const
    {
        // Works on a copy, since exported is the starting point for the next case as well.
        std::string text = exported;
        const std::size_t at = text.find(from);
        // Fails the test when the export no longer contains the text a case wants to change; the
        // guard below then avoids a replace at npos, which would throw.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    TempDir folder;
    std::string exported;
};

// Goes round twice: once comparing the mission's values, once comparing the exported text itself,
// which also catches differences that Describe does not print.
TEST_F(MissionTiledTest, AnExportedMissionImportsToTheSameMissionAndMap)
{
    // An ASSERT, because everything after it reads the files this import writes.
    ASSERT_EQ(Import(exported), "");
    EXPECT_EQ(Describe(Load(folder.File("back.mission"))), Describe(Load(folder.File("ford.mission"))));
    EXPECT_EQ(ReadText(folder.File("back.gem")).substr(0, 24), FixtureMap().substr(0, 24));
    // These two come from the export in SetUp, which writes the unit tileset and its picture
    // beside the map file.
    EXPECT_TRUE(fs::exists(folder.File("ford-units.tsx")));
    EXPECT_TRUE(fs::exists(folder.File("ford-units.png")));

    // What the export wrote, imported and exported again, is the same file.
    ExportMission(DUNMARCH_RUN_DIR, folder.File("back.gem"), folder.File("back.mission"), folder.File("again.tmx"));
    // An export names its tilesets after its own file, so this one says again.tsx where the first
    // said ford.tsx. Both names are put back before comparing; any other difference is a real one.
    std::string again = ReadText(folder.File("again.tmx"));
    for (std::string* text : {&again}) {
        const std::size_t at = text->find("again-units.tsx");
        ASSERT_NE(at, std::string::npos);
        text->replace(at, std::string("again-units.tsx").size(), "ford-units.tsx");
        text->replace(text->find("again.tsx"), std::string("again.tsx").size(), "ford.tsx");
    }
    EXPECT_EQ(again, exported);
}

TEST(ShippedMissionTiledTest, EachShippedMissionImportsFromItsTiledSourceWithNothingLost)
{
    // The build imports data/missions/NAME.tmx into NAME.gem and
    // NAME.mission. The map is the shipped map the mission is played on,
    // and the mission exported again is its Tiled source to the byte, so
    // the import dropped or changed nothing the source holds.
    const fs::path built = fs::path(DUNMARCH_RUN_DIR) / "data";
    const fs::path sources = fs::path(DUNMARCH_SOURCE_DIR) / "data" / "missions";
    TempDir folder;
    for (const char* name : {"default", "islands", "pass"}) {
        SCOPED_TRACE(name);
        const std::string mission = (built / "missions" / (std::string(name) + ".mission")).string();
        const std::string gem = (built / "missions" / (std::string(name) + ".gem")).string();
        // The default mission is played on data/map.gem, the others on the map of their own name
        // in data/maps.
        const fs::path map = std::string(name) == "default" ? built / "map.gem" : built / "maps" / (std::string(name) + ".gem");
        EXPECT_EQ(ReadText(gem), ReadText(map.string()));

        const std::string tmx = folder.File(std::string(name) + ".tmx");
        ExportMission(DUNMARCH_RUN_DIR, gem, mission, tmx);
        std::string again = ReadText(tmx);
        // The export names its own tilesets beside it; the source, those of data/maps.
        for (const auto& [own, shared] : {std::pair{std::string(name) + ".tsx", std::string("../maps/default.tsx")},
                                          std::pair{std::string(name) + "-units.tsx", std::string("../maps/default-units.tsx")}}) {
            // The search includes the attribute name and both quotes, so that only the whole file
            // name matches. The 8 below is the length of source=" and moves the replacement past
            // it, leaving the quotes in place.
            const std::size_t at = again.find("source=\"" + own + "\"");
            ASSERT_NE(at, std::string::npos) << own;
            again.replace(at + 8, own.size(), shared);
        }
        EXPECT_EQ(again, ReadText((sources / (std::string(name) + ".tmx")).string()));
        // The shared unit tileset is the one the mission's export writes,
        // but for the name of its picture.
        std::string units = ReadText(folder.File(std::string(name) + "-units.tsx"));
        // The tileset file names its picture after the mission, while the shared one says
        // default-units.png; this name has to be swapped before the bytes can agree.
        const std::string picture = std::string(name) + "-units.png";
        ASSERT_NE(units.find(picture), std::string::npos);
        units.replace(units.find(picture), picture.size(), "default-units.png");
        EXPECT_EQ(units, ReadText((built / "maps" / "default-units.tsx").string()));
    }
}

TEST_F(MissionTiledTest, TiledsJsonOfTheMissionImportsToTheSameMission)
{
    // The export as the real Tiled 1.8.2 saves it as JSON, naming the
    // export's tilesets ford.tsx and ford-units.tsx beside it.
    const std::string saved = ReadFixture("ford.tmj");
    // Unlike Edited, this replaces every occurrence, so all tanks change and not just the first.
    // It searches from the start each time until nothing is found, so the replacement must not
    // contain the text it replaces, or the loop would not end.
    const auto edited = [&saved](const std::string& from, const std::string& to) {
        std::string text = saved;
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
        return text;
    };
    const std::pair<const char*, std::string> variants[] = {
        {"as saved", saved},
        {"Tiled 1.9 writes the type as the class", edited("\"type\":\"Tank\"", "\"class\":\"Tank\"")},
        {"an integer property", edited("\"type\":\"string\",\n                         \"value\":\"30\"",
                                       "\"type\":\"int\",\n                         \"value\":30")},
    };
    const std::string original = Describe(Load(folder.File("ford.mission")));
    for (const auto& [behaviour, text] : variants) {
        SCOPED_TRACE(behaviour);
        // The lambda does not report a text it fails to find, so a variant equal to the saved file
        // is caught here; otherwise it would pass without testing anything.
        if (std::string(behaviour) != "as saved") {
            ASSERT_NE(text, saved) << "the variant changed nothing";
        }
        // The name ends in .tmj because this text is JSON, where Import's default name is that of
        // an XML map.
        ASSERT_EQ(Import(text, "edited.tmj"), "");
        EXPECT_EQ(Describe(Load(folder.File("back.mission"))), original);
        // Removed so that the next variant cannot be compared with the mission this one left
        // behind.
        fs::remove(folder.File("back.gem"));
        fs::remove(folder.File("back.mission"));
    }
}

/// A change to the exported file that must import to the same mission.
struct SameCase
{
    // The behaviour labels a failure. Edited replaces only the first match, so from has to be long
    // enough to hit the intended object.
    const char* behaviour;
    std::string from;
    std::string to;
};

TEST_F(MissionTiledTest, TiledsOtherWaysOfSavingTheObjectsGiveTheSameMission)
{
    const std::string commander = "<object id=\"1\" name=\"Commander\" type=\"Tank\" gid=\"1641\" x=\"32\" y=\"64\"";
    // Most cases below build on these exact attributes. If the export numbers its tiles or objects
    // differently, this stops first and prints the object layers as they are now.
    ASSERT_NE(exported.find(commander), std::string::npos) << exported.substr(exported.find("<objectgroup"));
    // Cells are 32 pixels, and a tile object's x and y are its bottom left corner. At (45.5, 52)
    // the Commander's middle is (61.5, 36), still in cell (1, 1). The gid 2147485289 is 1641 plus
    // 2147483648, the highest of the flip bits. The area's edges go to the nearest grid line: 100
    // and 159 give columns 3 to 5, 60 and 160 give rows 2 to 5, so 2 x 3 cells as before.
    const SameCase cases[] = {
        {"Tiled 1.9 writes the type as the class", "type=\"Tank\" gid=\"1641\"", "class=\"Tank\" gid=\"1641\""},
        {"a tile object without a type takes its tile's", "type=\"Tank\" gid=\"1641\"", "gid=\"1641\""},
        {"the flip bits of a gid are masked off", "gid=\"1641\"", "gid=\"2147485289\""},
        {"an object dropped off the grid keeps the cell under its middle", "x=\"32\" y=\"64\"", "x=\"45.5\" y=\"52\""},
        {"other object layers and other map properties are left alone", "<objectgroup id=\"2\" name=\"units\">",
         "<objectgroup id=\"9\" name=\"notes\"><object id=\"9\" x=\"1\" y=\"2\"/></objectgroup>\n"
         "<objectgroup id=\"2\" name=\"units\">"},
        {"an area drawn a little off the grid covers the cells it covers most", "x=\"96\" y=\"64\" width=\"64\" height=\"96\"",
         "x=\"100\" y=\"60\" width=\"59\" height=\"100\""},
    };
    const std::string original = Describe(Load(folder.File("ford.mission")));
    for (const SameCase& same : cases) {
        SCOPED_TRACE(same.behaviour);
        ASSERT_EQ(Import(Edited(same.from, same.to)), "");
        EXPECT_EQ(Describe(Load(folder.File("back.mission"))), original);
        fs::remove(folder.File("back.gem"));
        fs::remove(folder.File("back.mission"));
    }
}

/// One change to the exported file and the exact refusal.
struct RefusedCase
{
    // As in SameCase, only the first match of from is changed. The error is the whole text Import
    // returns, so a changed wording in the importer has to be changed here too.
    const char* behaviour;
    std::string from;
    std::string to;
    std::string error;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of RefusedCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.behaviour;
}

// Stands before kRefused because globals of one source file are initialised in order and the table
// builds its errors from it. The object's id follows directly.
const std::string kUnit = "edited.tmx:0: layer \"units\", object ";
// Used by the case that drops the gid: an object without one is a plain rectangle to Tiled.
const std::string kCommander = "<object id=\"1\" name=\"Commander\" type=\"Tank\" gid=\"1641\" x=\"32\" y=\"64\"";

// Object ids count from 1 but mission units from 0, so object 3 is [unit2]; when the Commander is
// moved onto its cell (4, 6), the later unit is the one refused. At x = -40 the middle lies at
// -24, which must round down to column -1, not to 0. A production line reads x, y, type, every,
// cap: "7 0 1 70 1" makes type 1, the Boat, at (7, 0), and moving it to (1, 0) puts it on grass.
const RefusedCase kRefused[] = {
    {"an unknown unit type", "type=\"Tank\" gid=\"1641\"", "type=\"Tonk\" gid=\"1641\"",
     kUnit + "1 \"Commander\": unknown unit type \"Tonk\" (the unit types are \"Tank\", \"Boat\")"},
    {"a type that its tile does not show", "type=\"Tank\" gid=\"1641\"", "type=\"Boat\" gid=\"1641\"",
     kUnit + "1 \"Commander\": its type is \"Boat\", but its tile shows unit type 0; take the tile of its type"},
    {"a unit on a terrain closed to it", "x=\"32\" y=\"64\"", "x=\"192\" y=\"64\"",
     kUnit + "1 \"Commander\": [unit0] tile (6, 1) is closed to Tank"},
    {"a unit off the map", "x=\"32\" y=\"64\"", "x=\"-40\" y=\"64\"",
     kUnit + "1 \"Commander\": tile (-1, 1) is off the 8 x 8 map"},
    {"two units on one tile", "x=\"32\" y=\"64\"", "x=\"128\" y=\"224\"",
     kUnit + "3: [unit2] another unit already stands on (4, 6)"},
    {"a side that is not declared", "<property name=\"side\" value=\"0\" />", "<property name=\"side\" value=\"2\" />",
     kUnit + "1 \"Commander\": [unit0] side: expected an integer from 0 to 1"},
    {"a side that is not a number", "<property name=\"side\" value=\"0\" />", "<property name=\"side\" value=\"one\" />",
     kUnit + "1 \"Commander\", property \"side\": \"one\" is not a whole number"},
    {"an objective naming a missing area", "name=\"objective0.area\" value=\"ford\"",
     "name=\"objective0.area\" value=\"bridge\"",
     "edited.tmx:0: the map properties objective0.*: [objective0] area: no area is named \"bridge\""},
    {"an objective naming a missing unit", "name=\"objective1.unit\" value=\"Commander\"",
     "name=\"objective1.unit\" value=\"General\"",
     "edited.tmx:0: the map properties objective1.*: [objective1] unit: no unit is named \"General\""},
    {"a spawn tile closed to its type", "7 0 1 70 1", "1 0 1 70 1",
     "edited.tmx:0: map property \"side1.production\", line 2: [side1] production: spawn tile (1, 0) is off the map or "
     "closed to Boat"},
    {"a spawn tile off the map", "2 0 0 50 3", "2 9 0 50 3",
     "edited.tmx:0: map property \"side1.production\", line 1: [side1] production: spawn tile (2, 9) is off the map or "
     "closed to Tank"},
    {"a unit that is a rectangle", kCommander, "<object id=\"1\" name=\"Commander\" type=\"Tank\" x=\"32\" y=\"64\"",
     kUnit + "1 \"Commander\": a unit is a tile object: place it with a tile of the tileset \"units\""},
    {"a unit from the terrain tileset", "gid=\"1641\"", "gid=\"5\"",
     kUnit + "1 \"Commander\": its tile is not one of the unit tileset \"units\""},
    {"an area that is an ellipse", "width=\"64\" height=\"96\" />", "width=\"64\" height=\"96\"><ellipse/></object>",
     "edited.tmx:0: layer \"areas\", object 4 \"ford\": an area is a rectangle object"},
    {"an area beyond the map's left edge", "x=\"96\" y=\"64\" width=\"64\"", "x=\"-64\" y=\"64\" width=\"64\"",
     "edited.tmx:0: layer \"areas\", object 4 \"ford\": the area reaches beyond the map's top or left edge"},
    {"a property that is no mission key", "name=\"side1.colour\"", "name=\"side1.color\"",
     "edited.tmx:0: map property \"side1.color\": is not a key of a mission (sideN.KEY or objectiveN.KEY)"},
    {"a side past the last there can be", "name=\"side1.colour\"", "name=\"side8.colour\"",
     "edited.tmx:0: map property \"side8.colour\": a mission has at most 8 sides, side0 to side7"},
    {"a colour that is not three numbers", "value=\"220 48 48\"", "value=\"220 48\"",
     "edited.tmx:0: map property \"side1.colour\": [side1] colour: expected 3 integers from 0 to 255 in brackets"},
    {"a text with a double quote", "value=\"Red Raiders\"", "value=\"Red &quot;Raiders&quot;\"",
     "edited.tmx:0: map property \"side1.name\": a text of a mission cannot hold a double quote"},
    {"mission properties without the layer of units", "<objectgroup id=\"2\" name=\"units\">",
     "<objectgroup id=\"2\" name=\"troops\">",
     "edited.tmx:0: the map has an object layer \"areas\" of a mission, but no object layer \"units\", which makes a "
     "map a mission (add one, empty if the mission places no unit)"},
    {"a side without its colour", "<property name=\"side0.colour\" value=\"64 128 255\" />", "",
     "edited.tmx:0: the map properties side0.*: section [side0] has no key \"colour\""},
};

// Each row of kRefused runs as a test of its own with a new folder, so the checks in Import that
// nothing was written start from an empty place.
class RefusedMissionTest : public MissionTiledTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedMissionTest, IsRefusedNamingWhatIsWrongAndWritesNothing)
{
    const RefusedCase& refused = GetParam();
    // An edit that imports after all returns "", which differs from every expected error and so
    // fails.
    EXPECT_EQ(Import(Edited(refused.from, refused.to)), refused.error);
}

// Test names may hold only letters, digits and underscores and must be unique, so the behaviour
// text goes through CaseTestName together with its index.
INSTANTIATE_TEST_SUITE_P(Missions, RefusedMissionTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

}  // namespace
