// The data checker: a small clean data folder gives no finding, and each
// small break of it gives exactly the findings listed for it, in file
// order; the default data passes; JSON and the exit status.
#include <SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/DataCheck.h"
#include "check/Finding.h"
#include "support/CaseName.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

/// One change to the clean folder, applied to a file below data/.
struct Edit
{
    // A replace needs its text to be in the file and a remove needs the file to exist, otherwise
    // the test fails; write and bitmap put a whole new file in place of what was there.
    enum Kind
    {
        replace,  // the first occurrence of from becomes to
        write,    // the file becomes to
        remove,   // the file goes
        bitmap,   // the file becomes a bitmap of width x height
    };
    Kind kind;
    const char* file;
    // The cases fill these fields by position, so a write passes "" for from, and a bitmap passes
    // "" twice to reach its size, as in {Edit::bitmap, "small.bmp", "", "", 10, 10}.
    std::string from = "";
    std::string to = "";
    int width = 0;
    int height = 0;
};

/// A finding the case must give: file below data/, line, severity and a
/// stable part of the message.
struct Expected
{
    const char* file;
    // Lines count from 1, after all edits of the case are made; 0 is for a finding about the file
    // as a whole, such as a file that cannot be opened or a section that is not there.
    int line;
    Severity severity;
    const char* fragment;
};

// The edits are made in order, each on the result of the one before. The findings are compared
// position by position and by number, so a case has to list each one the checker gives; an empty
// list means the folder still counts as clean.
struct Case
{
    const char* behaviour;
    std::vector<Edit> edits;
    std::vector<Expected> findings;
};

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

// The part brings its own separator: RepeatText("1 ", 16) gives sixteen numbers with a blank after
// the last one, which keeps the closing bracket of terraincost apart from it.
std::string RepeatText(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

/// A map of width x height cells, all tile 0, one row a line from line 3,
/// holding only the first records of them; without blankAtEnd the last value
/// ends the file.
std::string MapText(int width, int height, int records, bool blankAtEnd = true)
{
    std::string text = "test map\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int cell = 0; cell < records; ++cell) text += cell % width == width - 1 ? "0 0 0 0\n" : "0 0 0 0 ";
    // The text ends in one separator, a blank after a part row or a line break after a whole one.
    // Taking it off makes the file end on a digit, so a reader meets the end of the file while
    // still taking in the last value.
    if (!blankAtEnd) text.pop_back();
    return text;
}

/// The screen's fourteen windows, each a 10 x 10 window without an image:
/// window k's header is on line 2 + 7k, its keys follow in the order x, y,
/// w, h, visible, framecount. The playfield (k = 1) starts on line 9.
std::string WindowsText()
{
    const char* names[] = {"root",      "playfield",  "statuspanel", "minimap", "unitinfo",
                           "btnshowmenu", "btnattack", "btnmove",   "btnstop", "btnnewboat",
                           "btnnewtank", "menu",       "btncancel", "btnexit"};
    std::string text = "test layout\n";
    for (const char* name : names) {
        text += "[" + std::string(name) + "]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 0\n";
    }
    return text;
}

/// A unit type file: typeid on line 2, name 6, palette 7, infopal 8,
/// terraincost 9, actionbuttons 10.
std::string TypeText(int typeId, const char* name)
{
    // The name goes between the quotes as it is, without escaping, so a backslash or a tab in it
    // reaches the file unchanged; the JSON test depends on that. A line added here moves the line
    // numbers that the cases expect for tank.dat and boat.dat.
    return "test type\ntypeid = " + std::to_string(typeId) +
           "\nmaxhealth = 40\nspeed = 1.0\nattackrange = 4.5\nname = \"" + name +
           "\"\npalette = \"data/sprites.bmp\"\ninfopal = \"data/info.bmp\"\nterraincost = [ " +
           RepeatText("1 ", 16) + "]\nactionbuttons = [ 1 0 1 0 0 0 0 1 ]\n";
}

// world.dat: unittypecount on line 3, the unittype lines 4 and 5, cursors 6.
const char* const kWorldText =
    "test world\n[unittypes]\nunittypecount = 2\nunittype = \"data/tank.dat\"\nunittype = \"data/boat.dat\"\n"
    "[cursors]\nunitmarker = \"data/marker.bmp\"\n";

// One character more than the 31 that fit. It has to stay above kCases: objects of one file are
// initialized in the order they are defined, and kCases reads this string while it is being built.
const std::string kLongName(32, 'n');

/// A WAV file of four silent samples, mono at 44,100 Hz, bits bits each.
std::string WavText(int bits)
{
    // Four samples of bits / 8 bytes: 4 bytes for 8 bits, 8 for 16 and 12 for 24.
    const int dataBytes = 4 * bits / 8;
    // WAV numbers are stored lowest byte first: 44100 is 0xAC44 and becomes the bytes 44 AC 00 00.
    // Listing the characters in braces keeps the zero bytes, where a C string would end at the
    // first one.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data header make 36, plus the samples. At 16 bits that is 44, in a file of 52
    // bytes.
    return "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(44100) +
           u32(44100 * bits / 8) + u16(bits / 8) + u16(bits) + "data" + u32(dataBytes) + std::string(dataBytes, '\0');
}

// The world file with a sounds section: shot on line 9, hit 10, victory 11.
const std::string kSoundingWorldText = std::string(kWorldText) +
    "[sounds]\nshot = \"data/shot.wav\"\nhit = \"data/hit.wav\"\nvictory = \"data/victory.wav\"\n";

// Expected lines count what the edits themselves put in. In the window image case root and
// playfield each gain a palette line: root's is on 2 + 7 = 9, playfield's header moves from 9 to
// 10 and its palette is on 17, and menu's header moves from 79 to 81, so its palette is on 88.
// Files are not in alphabetical order: world.dat comes before tank.dat, and tank.dat before
// boat.dat.
const Case kCases[] = {
    {"a clean folder gives no finding", {}, {}},
    {"a missing window file", {{Edit::remove, "windows.dat"}}, {{"windows.dat", 0, E, "cannot be opened"}}},
    {"a window the screen needs is missing",
     {{Edit::replace, "windows.dat", "[btnexit]", "[btnquit]"}},
     {{"windows.dat", 0, E, "no section [btnexit]"}}},
    {"a missing key names the section's header",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0\n", "[playfield]\n"}},
     {{"windows.dat", 9, E, "section [playfield] has no key \"x\""}}},
    {"an equals sign against the key",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0", "[playfield]\nx= 0"}},
     {{"windows.dat", 10, E, "equals sign is written against \"x\""}}},
    {"an equals sign against the value",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0", "[playfield]\nx =0"}},
     {{"windows.dat", 10, E, "\"x\" is not followed by an equals sign"}}},
    {"a value that does not parse",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0", "[playfield]\nx = left"}},
     {{"windows.dat", 10, E, "does not parse as an integer"}}},
    {"group control switched on gives no finding",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0", "[playfield]\ngroupcontrol = 1\nx = 0"}},
     {}},
    {"a group control switch that does not parse",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0", "[playfield]\ngroupcontrol = on\nx = 0"}},
     {{"windows.dat", 10, E, "the value of \"groupcontrol\" does not parse as an integer"}}},
    {"a window image that is missing, too small, or not whole frames",
     {{Edit::replace, "windows.dat", "[playfield]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 0",
       "[playfield]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 2\npalette = \"data/gone.bmp\""},
      {Edit::replace, "windows.dat", "[root]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 0",
       "[root]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 2\npalette = \"data/small.bmp\""},
      {Edit::replace, "windows.dat", "[menu]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 0",
       "[menu]\nx = 0\ny = 0\nw = 10\nh = 10\nvisible = 1\nframecount = 2\npalette = \"data/ragged.bmp\""},
      {Edit::bitmap, "small.bmp", "", "", 10, 10},
      {Edit::bitmap, "ragged.bmp", "", "", 25, 10}},
     {{"windows.dat", 9, E, "holds 1 frames of 10 x 10, but 2 are asked of it"},
      {"windows.dat", 17, E, "\"data/gone.bmp\" is missing or cannot be loaded"},
      {"windows.dat", 88, W, "(25 x 10) is not a whole number of 10 x 10 frames"}}},
    {"the minimap's wholemap switch, on, is clean",
     {{Edit::replace, "windows.dat", "[minimap]\nx = 0", "[minimap]\nwholemap = 1\nx = 0"}}, {}},
    {"a wholemap switch other than 0 or 1 still switches it on, with a warning",
     {{Edit::replace, "windows.dat", "[minimap]\nx = 0", "[minimap]\nwholemap = 2\nx = 0"}},
     {{"windows.dat", 24, W, "\"wholemap\" is 2: 0 gives the map from its top-left cell"}}},
    {"a wholemap that is not a number is not read",
     {{Edit::replace, "windows.dat", "[minimap]\nx = 0", "[minimap]\nwholemap = on\nx = 0"}},
     {{"windows.dat", 24, E, "does not parse as an integer"}}},
    {"a wholemap glued to its equals sign is not found",
     {{Edit::replace, "windows.dat", "[minimap]\nx = 0", "[minimap]\nwholemap=1\nx = 0"}},
     {{"windows.dat", 24, E, "equals sign is written against \"wholemap\""}}},
    {"fewer unittype lines than the count leave entries empty",
     {{Edit::replace, "world.dat", "unittypecount = 2", "unittypecount = 3"}},
     {{"world.dat", 3, E, "unittypecount is 3, but only 2 unittype lines follow it"},
      {"world.dat", 3, E, "no unit type has typeid 2"}}},
    {"more unittype lines than the count: the last is not read, and a button lacks its type",
     {{Edit::replace, "world.dat", "unittypecount = 2", "unittypecount = 1"}},
     {{"world.dat", 0, E, "\"btnnewboat\" makes unit type 1, which is not loaded"},
      {"world.dat", 5, W, "goes beyond unittypecount 1"}}},
    {"a typeid outside the list leaves its entry empty",
     {{Edit::replace, "tank.dat", "typeid = 0", "typeid = 2"}},
     {{"world.dat", 3, E, "no unit type has typeid 0"}, {"tank.dat", 2, E, "typeid 2 lies outside 0 to 1"}}},
    {"a typeid used twice leaves the other entry empty",
     {{Edit::write, "boat.dat", "", TypeText(0, "Boat")}},
     {{"world.dat", 3, E, "no unit type has typeid 1"}, {"boat.dat", 2, E, "typeid 0 is also the typeid of"}}},
    {"a unit type file that cannot be opened",
     {{Edit::remove, "boat.dat"}},
     {{"world.dat", 3, E, "no unit type has typeid 1"}, {"world.dat", 5, E, "\"data/boat.dat\" cannot be opened"}}},
    {"a unittype line above the count and one without a file name",
     {{Edit::replace, "world.dat", "unittypecount = 2\nunittype = \"data/tank.dat\"",
       "unittype = \"data/tank.dat\"\nunittypecount = 2\nunittype = data/tank.dat"}},
     {{"world.dat", 3, W, "stands above unittypecount"},
      {"world.dat", 4, E, "no unit type has typeid 0"},
      {"world.dat", 5, E, "holds no file name in double quotes"}}},
    {"a missing key of a unit type file, and a cursors section that is not there",
     {{Edit::replace, "tank.dat", "maxhealth = 40\n", ""}, {Edit::replace, "world.dat", "[cursors]", "[cursor]"}},
     {{"world.dat", 0, E, "no section [cursors]"}, {"tank.dat", 0, E, "no key \"maxhealth\""}}},
    {"names too long to store and too long to show",
     {{Edit::write, "tank.dat", "", TypeText(0, kLongName.c_str())}, {Edit::write, "boat.dat", "", TypeText(1, "Hovercraft")}},
     {{"tank.dat", 6, E, "32 characters long; at most 31 fit"}, {"boat.dat", 6, W, "is cut to \"Hovercraf\""}}},
    {"sprites too small for eight frames",
     {{Edit::bitmap, "sprites.bmp", "", "", 128, 32}},
     {{"tank.dat", 7, E, "holds 4 frames of 32 x 32, but 8"}, {"boat.dat", 7, E, "holds 4 frames of 32 x 32, but 8"}}},
    {"without its info picture a type reads no terrain factors, so it cannot spawn",
     {{Edit::remove, "info.bmp"}},
     {{"tank.dat", 8, E, "\"data/info.bmp\" is missing"},
      {"tank.dat", 8, E, "reads no terraincost or actionbuttons"},
      {"boat.dat", 8, E, "\"data/info.bmp\" is missing"},
      {"boat.dat", 8, E, "reads no terraincost or actionbuttons"},
      {"map.gem", 8, E, "tile (5, 5) of the button \"btnnewtank\" has terrain class 0, closed to unit type 0"},
      {"map.gem", 10, E, "tile (7, 7) of the button \"btnnewboat\" has terrain class 0, closed to unit type 1"}}},
    {"terrain factors above 1, of 0 and a short list",
     {{Edit::replace, "tank.dat", "terraincost = [ 1 1", "terraincost = [ 2 0"},
      {Edit::replace, "boat.dat", "terraincost = [ 1 1", "terraincost = [ 1"}},
     {{"tank.dat", 9, E, "entry 0 is 2: above 1"},
      {"tank.dat", 9, E, "entry 1 is 0: a factor of 0 or below"},
      {"boat.dat", 9, E, "does not parse as a list of 16 numbers"}}},
    {"an action button the screen does not have",
     {{Edit::replace, "tank.dat", "actionbuttons = [ 1 0", "actionbuttons = [ 1 1"}},
     {{"tank.dat", 10, W, "\"btnhold\", which the screen does not have"}}},
    {"a spawn tile closed to its type",
     {{Edit::replace, "tank.dat", "terraincost = [ 1", "terraincost = [ 99999"}},
     {{"map.gem", 8, E, "tile (5, 5) of the button \"btnnewtank\" has terrain class 0, closed to unit type 0"}}},
    {"a map too small for a spawn tile",
     {{Edit::write, "map.gem", "", MapText(6, 6, 36)}},
     {{"map.gem", 2, E, "tile (7, 7) of the button \"btnnewboat\" lies outside the 6 x 6 map"}}},
    {"a map with fewer records than its size",
     {{Edit::write, "map.gem", "", MapText(8, 8, 63)}},
     {{"map.gem", 10, E, "the file holds only 63 whole records"}}},
    {"a map with fewer records than its size whose last value ends the file",
     {{Edit::write, "map.gem", "", MapText(8, 8, 63, false)}},
     {{"map.gem", 10, E, "the file holds only 63 whole records"}}},
    {"a cell whose tile lies outside the sheet",
     {{Edit::replace, "map.gem", "8 8\n0 0 0 0 0 0 0 0", "8 8\n0 0 0 0 0 1638 0 0"}},
     {{"map.gem", 3, E, "cell (1, 0): tile 1638 lies outside the tile sheet"}}},
    {"a cell whose terrain class lies outside 0 to 15",
     {{Edit::bitmap, "palette.bmp", "", "", 8 * 32, 205 * 32},
      {Edit::replace, "map.gem", "8 8\n0 0 0 0", "8 8\n0 128 0 0"}},
     {{"map.gem", 3, E, "cell (0, 0): tile 128 has terrain class 16, outside 0 to 15"}}},
    {"tile sheets and a font too small for what they are asked",
     {{Edit::bitmap, "minipalette.bmp", "", "", 4, 4}, {Edit::bitmap, "font.bmp", "", "", 8, 8}},
     {{"minipalette.bmp", 0, E, "holds 1 frames of 4 x 4, but 1638"}, {"font.bmp", 0, E, "smaller than 16 x 16 glyph cells"}}},
    {"sound keys naming 8- and 16-bit WAV files give no finding",
     {{Edit::write, "world.dat", "", kSoundingWorldText},
      {Edit::write, "shot.wav", "", WavText(16)},
      {Edit::write, "hit.wav", "", WavText(8)},
      {Edit::write, "victory.wav", "", WavText(16)}},
     {}},
    {"a sound file missing, not a WAV file, or of 24-bit samples is named with its key's line",
     {{Edit::write, "world.dat", "", kSoundingWorldText},
      {Edit::write, "shot.wav", "", "RIFF but nothing more"},
      {Edit::write, "victory.wav", "", WavText(24)}},
     {{"world.dat", 9, E, "sound file \"data/shot.wav\" is not a WAV file"},
      {"world.dat", 10, E, "sound file \"data/hit.wav\" cannot be opened"},
      {"world.dat", 11, E, "sound file \"data/victory.wav\" is not a WAV file"}}},
    {"the sound keys of a window and of a unit type are checked, a glued one too",
     {{Edit::replace, "windows.dat", "[btnexit]\nx = 0", "[btnexit]\nsound = \"data/gone.wav\"\nx = 0"},
      {Edit::replace, "tank.dat", "actionbuttons = [ 1 0 1 0 0 0 0 1 ]\n",
       "actionbuttons = [ 1 0 1 0 0 0 0 1 ]\nsoundselected = \"data/gone.wav\"\nsounddestroyed= \"data/gone.wav\"\n"}},
     {{"windows.dat", 94, E, "sound file \"data/gone.wav\" cannot be opened"},
      {"tank.dat", 11, E, "sound file \"data/gone.wav\" cannot be opened"},
      {"tank.dat", 12, E, "the equals sign is written against \"sounddestroyed\""}}},
};

// GoogleTest finds this overload because it stands in the same namespace as Case. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const Case& testCase, std::ostream* out)
{
    *out << testCase.behaviour;
}

// Builds on ScreenTest for its bitmap helpers and for the SDL video mode it sets before each test.
// GoogleTest makes a new fixture for each test, so each has its own folder and its edits cannot
// reach another.
class CheckTest : public ScreenTest
{
protected:
    /// Writes the clean folder: every file the game reads, the bitmaps as
    /// small as they may be.
    void WriteCleanData()
    {
        // The text files come first because Write creates data/, which saving a bitmap does not.
        // The files also name one another: world.dat names both type files and marker.bmp, and the
        // type files name sprites.bmp and info.bmp, so a name changed in one place has to change
        // in the other.
        folder.Write("data/windows.dat", WindowsText());
        folder.Write("data/world.dat", kWorldText);
        folder.Write("data/tank.dat", TypeText(0, "Tank"));
        folder.Write("data/boat.dat", TypeText(1, "Boat"));
        // Tile (7, 7), where btnnewboat puts its unit, is the last cell of an 8 x 8 map, so a
        // smaller one would not be clean.
        folder.Write("data/map.gem", MapText(8, 8, 64));
        // 1638 tiles in 126 columns and 13 rows.
        WriteBitmap("palette.bmp", 126 * 32, 13 * 32);
        // The same 126 x 13 grid in tiles of 4 pixels. Both sheets hold tiles 0 to 1637, which
        // makes the 1638 used in a case the first number outside them.
        WriteBitmap("minipalette.bmp", 126 * 4, 13 * 4);
        WriteBitmap("font.bmp", 16, 16);
        // Eight frames of 32 x 32 side by side, exactly the number a unit type needs; the 128 x 32
        // picture in a case holds only four.
        WriteBitmap("sprites.bmp", 8 * 32, 32);
        WriteBitmap("info.bmp", 128, 128);
        WriteBitmap("marker.bmp", 32, 32);
    }

    // The data folder has to exist already. The surface is freed even when saving fails, because
    // the assertion inside SaveBmp leaves only SaveBmp.
    void WriteBitmap(const std::string& name, int width, int height)
    {
        SDL_Surface* surface = MakeSurface(width, height, 0x336699);
        SaveBmp(surface, folder.File("data/" + name));
        SDL_FreeSurface(surface);
    }

    // An assertion that fails in here ends this call and marks the test as failed, but the caller
    // carries on with its next edit.
    void Apply(const Edit& edit)
    {
        const std::string path = folder.File(std::string("data/") + edit.file);
        switch (edit.kind) {
        case Edit::replace: {
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Only the first match is changed. "x = 0" stands in every window's section, so the
            // edits search for it together with the header, as in "[playfield]\nx = 0".
            const std::size_t at = text.find(edit.from);
            // Without this check an edit whose text is no longer in the file would change nothing,
            // and a case that expects no finding would pass without testing anything.
            ASSERT_NE(at, std::string::npos) << edit.file << " holds no " << edit.from;
            folder.Write(std::string("data/") + edit.file, text.replace(at, edit.from.size(), edit.to));
            break;
        }
        case Edit::write: folder.Write(std::string("data/") + edit.file, edit.to); break;
        // remove returns false when there was no such file, so a misspelt name fails the test.
        case Edit::remove: ASSERT_TRUE(fs::remove(path)) << path; break;
        case Edit::bitmap: WriteBitmap(edit.file, edit.width, edit.height); break;
        }
    }

    TempDir folder;
};

// The parameter is added in a class of its own because GoogleTest does not let TEST_F and TEST_P
// tests share one suite, and the tests on CheckTest itself need no case.
class CheckCaseTest : public CheckTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(CheckCaseTest, GivesExactlyItsFindingsInFileOrder)
{
    WriteCleanData();
    for (const Edit& edit : GetParam().edits) Apply(edit);

    // CheckData is given the folder that contains data/, whereas the checker program, further
    // down, is given data/ itself.
    const std::vector<Finding> found = CheckData(folder.Path()).InFileOrder();
    const std::string listing = FormatText(found);
    const std::vector<Expected>& expected = GetParam().findings;
    // Has to stop the test on a mismatch: the loop below uses the same index for both lists and
    // would read past the end of a shorter found. The listing shows all findings, so a surplus one
    // can be read from the failure.
    ASSERT_EQ(found.size(), expected.size()) << listing;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The whole path has to match, with the folder's own path in front, so a finding that gave
        // only the bare file name would fail.
        EXPECT_EQ(found[i].file, folder.File(std::string("data/") + expected[i].file)) << listing;
        EXPECT_EQ(found[i].line, expected[i].line) << listing;
        EXPECT_EQ(found[i].severity, expected[i].severity) << listing;
        // A fragment may stand anywhere in the message, so rewording the rest of a message breaks
        // no case.
        EXPECT_NE(found[i].message.find(expected[i].fragment), std::string::npos)
            << "wanted \"" << expected[i].fragment << "\" in:\n" << listing;
    }
}

// Makes one test per row of kCases. GoogleTest accepts only letters, digits and underscores in a
// test name and wants each name once, so behaviour, with its blanks and commas, goes through
// CaseTestName together with the row's index.
INSTANTIATE_TEST_SUITE_P(Folders, CheckCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

// Reads the data under DUNMARCH_RUN_DIR and leaves the temporary folder unused. Comparing the
// listing with "" instead of counting makes a failure print the findings.
TEST_F(CheckTest, TheDefaultDataGivesNoFinding)
{
    const CFindings findings = CheckData(DUNMARCH_RUN_DIR);
    EXPECT_EQ(FormatText(findings.InFileOrder()), "");
}

TEST_F(CheckTest, JsonIsOneArrayWithEscapedTexts)
{
    WriteCleanData();
    Apply({Edit::remove, "windows.dat"});
    Apply({Edit::write, "tank.dat", "", TypeText(0, "Tank\\Mk\tIII")});
    const std::string data = folder.File("data/");
    EXPECT_EQ(FormatJson(CheckData(folder.Path()).InFileOrder()),
              "[\n"
              " {\"file\": \"" + data + "windows.dat\", \"line\": 0, \"severity\": \"error\", "
              "\"message\": \"cannot be opened: no window of the screen is laid out\"},\n"
              " {\"file\": \"" + data + "tank.dat\", \"line\": 6, \"severity\": \"warning\", "
              "\"message\": \"name \\\"Tank\\\\Mk\\u0009III\\\" is cut to \\\"Tank\\\\Mk\\u0009I\\\" in the info panel (9 characters)\"}\n"
              "]\n");
    // An empty list stays on one line, without the line break that otherwise follows the opening
    // bracket.
    EXPECT_EQ(FormatJson({}), "[]\n");
}

/// Runs the built checker with arguments; its exit status.
int RunChecker(const std::string& arguments)
{
    // The command goes through the shell, which splits arguments at blanks; that is how one string
    // can carry a folder and an option. The program's output is thrown away, since only its status
    // matters here.
    const int status = std::system((std::string(DUNMARCH_CHECK_PROGRAM) + " " + arguments + " > /dev/null 2>&1").c_str());
    // system returns a wait status, not the exit code itself, so the code has to be taken out of
    // it. A checker ended by a signal gives -1, which equals none of the expected values.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The expected statuses are 0 without errors, 1 with at least one error and 2 for a wrong call.
// The steps share one folder and build on each other: it is clean at first, then has a warning,
// then an error as well, so their order matters.
TEST_F(CheckTest, ExitStatusSaysErrorsOrUsage)
{
    WriteCleanData();
    EXPECT_EQ(RunChecker(folder.File("data")), 0);
    EXPECT_EQ(RunChecker(std::string(DUNMARCH_RUN_DIR) + "/data --format=json"), 0);
    // "Hovercraft" has ten characters, one more than the info panel shows, which is a warning and
    // not an error.
    Apply({Edit::write, "boat.dat", "", TypeText(1, "Hovercraft")});
    EXPECT_EQ(RunChecker(folder.File("data")), 0) << "a warning alone is no error";
    Apply({Edit::remove, "windows.dat"});
    EXPECT_EQ(RunChecker(folder.File("data")), 1);
    // The folder holds an error by now, so a 2 here also shows that a wrong call counts before
    // anything found in the data.
    EXPECT_EQ(RunChecker("--format=xml " + folder.File("data")), 2);
    EXPECT_EQ(RunChecker(folder.Path()), 2) << "a folder not named data";
    EXPECT_EQ(RunChecker(folder.File("data") + " " + folder.File("data")), 2);
}

}  // namespace
