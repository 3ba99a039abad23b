// The real game on damaged data: every case breaks the default data/ folder
// in one way (a file missing, empty, cut short or full of garbage; sizes of
// zero or less, huge counts, long lines and names, words where numbers
// belong, bitmaps smaller than one frame). On each, the game must start, play
// a short game and quit with status 0, and its log may hold only the loader
// reports the game defines, the expected ones among them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "robustness/GameRun.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

// Each DamageCase pairs a function that edits a data folder with the reports the game may then
// log. Three builders fill the list, and the parameterised test gives every case its own copy of
// the default data, applies the damage, runs the game in that folder and holds the log against the
// case's lists. The player's script comes from the undamaged windows.dat, so the damage cannot
// alter what the player tries to do. Two single tests use the same kind of run to limit memory and
// to show that intact data logs nothing.
const std::string kDefaultData = std::string(DUNMARCH_RUN_DIR) + "/data";

void WriteText(const std::string& path, const std::string& text)
{
    // Truncating lets an empty text leave an empty file, and binary mode keeps garbage bytes as
    // they are. The stream is a temporary, closed at the end of the statement, so the file is
    // complete when the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string BitmapReport(const std::string& file)
{
    // Log lines are compared whole, so this must match the game's wording to the character. The
    // path is relative because the game runs in the folder that holds data/.
    return "CImagePalette::Load() - Failed to load the bitmap \"data/" + file + "\"";
}

/// Replaces the value of key in section of a definition file ("" for a file
/// without sections: the first line of the key). The key line is added at
/// the top of the section when it is missing.
void SetKey(const std::string& path, const std::string& section, const std::string& key, const std::string& value)
{
    // The file is read completely before it is written back to the same path.
    std::istringstream in(ReadFile(path));
    std::string out;
    // Without a section the search is on from the first line and stays on, since the header branch
    // below is then skipped.
    bool inSection = section.empty();
    bool done = false;
    for (std::string line; std::getline(in, line);) {
        if (!section.empty() && line.rfind("[", 0) == 0) {
            // The next header has come and the key was not found: the line goes in here, after the
            // section's other lines.
            if (inSection && !done) {
                out += key + " = " + value + "\n";
                done = true;
            }
            // The header must match exactly; a trailing space or carriage return would make it
            // another section.
            inSection = line == "[" + section + "]";
            out += line + "\n";
            continue;
        }
        // The key must start the line and be followed by one space and the equals sign, so "w"
        // does not match "width = 5". After the first match, later lines with the same key stay as
        // they are.
        if (inSection && !done && line.rfind(key + " =", 0) == 0) {
            line = key + " = " + value;
            done = true;
        }
        out += line + "\n";
    }
    // No header followed the section, so the key is added at the end of the file. The section
    // therefore has to exist, or the key ends up under whichever section comes last.
    if (!done) out += key + " = " + value + "\n";
    WriteText(path, out);
}

/// A map file of width x height cells of one tile, under a title line.
std::string MapText(const std::string& size, int cells, int tile)
{
    // The size line and the number of cells are independent, so a map can claim more than it
    // holds: "40 40" with 17 cells promises 1600.
    std::string text = "damaged map\n" + size + "\n";
    for (int i = 0; i < cells; ++i) text += "0 " + std::to_string(tile) + " 0 0\n";
    return text;
}

// The standard fixes the sequence mt19937 gives for a seed, so the same size and seed yield the
// same bytes on each run and a failure can be repeated.
std::string Garbage(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = char(random());
    return bytes;
}

// One way to break the data. Each line of the log must be in one of the two lists, and each
// required report must appear at least once; with both lists empty the log has to be empty too.
struct DamageCase
{
    // Becomes the test's name once other characters are turned into underscores. It must still be
    // unique then, as GoogleTest refuses duplicate names.
    std::string name;
    // Gets the path of the case's own copy of data/, without a slash at the end, and may even
    // remove that folder.
    std::function<void(const std::string& data)> damage;
    std::vector<std::string> required;  ///< reports the log must hold
    std::vector<std::string> allowed;   ///< reports it may hold besides
};

/// A bitmap of w x h pixels in place of file.
std::function<void(const std::string&)> SmallBitmap(const std::string& file, int w, int h)
{
    // The values are captured by copy because the function runs during the test, long after the
    // builder has returned. The bitmap it writes is well formed; only its size is unusual.
    return [file, w, h](const std::string& data) {
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 40, 40));
        SDL_SaveBMP(surface, (data + "/" + file).c_str());
        SDL_FreeSurface(surface);
    };
}

std::function<void(const std::string&)> Key(const std::string& file, const std::string& section,
                                            const std::string& key, const std::string& value)
{
    // Copies all four strings, since the case outlives the arguments. An empty section is for the
    // unit type files, which have none.
    return [=](const std::string& data) { SetKey(data + "/" + file, section, key, value); };
}

std::function<void(const std::string&)> Map(const std::string& text)
{
    return [text](const std::string& data) { WriteText(data + "/map.gem", text); };
}

/// Missing, empty, cut short and garbage versions of every default file.
void AddFileCases(std::vector<DamageCase>& cases)
{
    std::vector<std::string> files;
    // The files the game reads; the maps/ folder of the shipped maps is not one.
    for (const auto& entry : fs::directory_iterator(kDefaultData))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorting keeps the order of the cases, and with it
    // the seed each file gets, the same from run to run.
    std::sort(files.begin(), files.end());
    unsigned seed = 1;
    for (const std::string& file : files) {
        const bool bitmap = file.size() > 4 && file.substr(file.size() - 4) == ".bmp";
        // The font reports nothing when its bitmap fails; every sheet does.
        std::vector<std::string> unreadable;
        if (bitmap && file != "font.bmp") unreadable.push_back(BitmapReport(file));
        // Of the files that are not bitmaps, only world.dat is reported when missing. For the
        // others unreadable is empty, so the game must do without them silently.
        if (file == "world.dat") {
            cases.push_back({"missing_" + file, [file](const std::string& d) { fs::remove(d + "/" + file); },
                             {"CWorld::LoadWorldDefs - Error opening world file \"data/world.dat\""}, {}});
        } else {
            cases.push_back({"missing_" + file, [file](const std::string& d) { fs::remove(d + "/" + file); },
                             unreadable, {}});
        }
        // An empty file can still be opened, so an empty world.dat gets no report, unlike a
        // missing one.
        cases.push_back({"empty_" + file, [file](const std::string& d) { WriteText(d + "/" + file, ""); },
                         unreadable, {}});
        cases.push_back({"header_only_" + file,
                         [file](const std::string& d) {
                             const std::string path = d + "/" + file;
                             // Ten bytes end inside the 14-byte file header of a bitmap, so every
                             // sheet must be reported. The text is read before WriteText truncates
                             // the file.
                             WriteText(path, ReadFile(path).substr(0, 10));
                         },
                         unreadable, {}});
        // Cut in the middle of the pixels: whether SDL takes the partial
        // bitmap or refuses it, nothing else may go wrong.
        std::vector<std::string> maybe;
        if (bitmap && file != "font.bmp") maybe.push_back(BitmapReport(file));
        cases.push_back({"half_" + file,
                         [file](const std::string& d) {
                             const std::string path = d + "/" + file;
                             const std::string text = ReadFile(path);
                             WriteText(path, text.substr(0, text.size() / 2));
                         },
                         {}, maybe});
        // Each file gets a seed of its own, copied into the case because the counter moves on.
        const unsigned garbageSeed = seed++;
        cases.push_back({"garbage_" + file,
                         [file, garbageSeed](const std::string& d) {
                             const std::string path = d + "/" + file;
                             // At least 64 bytes, so that a very short file is still replaced by a
                             // fair amount of garbage: one of 20 bytes grows to 64.
                             WriteText(path, Garbage(std::max<std::size_t>(ReadFile(path).size(), 64), garbageSeed));
                         },
                         unreadable, {}});
    }
}

/// A mission put in place: whole, or broken so that the game plays the
/// sandbox and says why.
void AddMissionCases(std::vector<DamageCase>& cases)
{
    // Turns an edit of the mission's text into a damage function. The mission's own map replaces
    // map.gem, so that its tiles are checked against the map it belongs to, and the edited text
    // becomes data/mission.dat.
    const auto mission = [](const std::function<std::string(std::string)>& edit) {
        return [edit](const std::string& data) {
            fs::copy_file(data + "/missions/default.gem", data + "/map.gem", fs::copy_options::overwrite_existing);
            WriteText(data + "/mission.dat", edit(ReadFile(data + "/missions/default.mission")));
        };
    };
    const std::string notPlayed = "The mission is not played: data/mission.dat has errors";
    // The unedited mission must log nothing, which shows that the reports of the next two cases
    // come from their edits.
    cases.push_back({"mission_whole", mission([](std::string text) { return text; }), {}, {}});
    cases.push_back({"mission_garbage", mission([](std::string) { return Garbage(4000, 7); }),
                     {"data/mission.dat:0: error: no section [mission]", notPlayed}, {}});
    cases.push_back({"mission_unit_in_the_river",
                     mission([](std::string text) {
                         const std::string tile = "tile = [ 2 2 ]";
                         // Moves the first unit placed at (2, 2) to (8, 24). The search must
                         // succeed, as replace throws on a failed find. The expected report holds
                         // a line number of default.mission, so adding or removing lines above
                         // that tile changes it.
                         return text.replace(text.find(tile), tile.size(), "tile = [ 8 24 ]");
                     }),
                     {"data/mission.dat:29: error: [unit0] tile (8, 24) is closed to Tank", notPlayed}, {}});
}

void AddContentCases(std::vector<DamageCase>& cases)
{
    // Only the world file and the two tile sheets are reported. Pictures that definition files
    // name, such as a unit's palette, are not, because the files naming them are gone as well.
    cases.push_back({"no_data_folder", [](const std::string& d) { fs::remove_all(d); },
                     {"CWorld::LoadWorldDefs - Error opening world file \"data/world.dat\"",
                      BitmapReport("palette.bmp"), BitmapReport("minipalette.bmp")},
                     {}});
    const std::string longWord(5000, 'x');
    // The quotes are part of the value. A name of 3000 characters is beyond the 255 that common
    // file systems take, so no such file can exist.
    const std::string longName = "\"data/" + std::string(3000, 'n') + ".bmp\"";
    // The window file: sizes of zero or less, huge counts, words for numbers.
    cases.push_back({"playfield_zero_size", [](const std::string& d) {
                         SetKey(d + "/windows.dat", "playfield", "w", "0");
                         SetKey(d + "/windows.dat", "playfield", "h", "0");
                     }, {}, {BitmapReport("playfield.bmp")}});
    cases.push_back({"playfield_negative_size", [](const std::string& d) {
                         SetKey(d + "/windows.dat", "playfield", "w", "-480");
                         SetKey(d + "/windows.dat", "playfield", "h", "-7");
                     }, {}, {BitmapReport("playfield.bmp")}});
    // 2147483647 is the largest 32-bit int: adding 1 to it, or multiplying it by the height,
    // overflows.
    cases.push_back({"playfield_huge_size", [](const std::string& d) {
                         SetKey(d + "/windows.dat", "playfield", "w", "2147483647");
                         SetKey(d + "/windows.dat", "playfield", "h", "99999");
                     }, {}, {BitmapReport("playfield.bmp")}});
    // Only the position changes, not the size the picture has to fill, so here even a report about
    // the bitmap counts as a failure.
    cases.push_back({"playfield_far_away", [](const std::string& d) {
                         SetKey(d + "/windows.dat", "playfield", "x", "-30000");
                         SetKey(d + "/windows.dat", "playfield", "y", "70000");
                     }, {}, {}});
    cases.push_back({"button_huge_framecount", Key("windows.dat", "btnnewtank", "framecount", "2147483647"), {},
                     {BitmapReport("btnnewtank.bmp")}});
    cases.push_back({"button_negative_framecount", Key("windows.dat", "btnnewtank", "framecount", "-5"), {},
                     {BitmapReport("btnnewtank.bmp")}});
    cases.push_back({"button_more_frames_than_picture", Key("windows.dat", "btnmove", "framecount", "40"), {},
                     {BitmapReport("btnmove.bmp")}});
    cases.push_back({"statuspanel_words_for_numbers", [](const std::string& d) {
                         SetKey(d + "/windows.dat", "statuspanel", "x", "right");
                         SetKey(d + "/windows.dat", "statuspanel", "w", "wide");
                     }, {}, {BitmapReport("statuspanel.bmp")}});
    cases.push_back({"unitinfo_without_palette_quotes", Key("windows.dat", "unitinfo", "palette", "data/unitinfo.bmp"),
                     {}, {}});
    cases.push_back({"unitinfo_palette_long_name", Key("windows.dat", "unitinfo", "palette", longName), {}, {}});
    cases.push_back({"window_file_long_lines", [longWord](const std::string& d) {
                         const std::string path = d + "/windows.dat";
                         // The long lines go before the real content, so the reader has to get
                         // past them and still find every section. An empty log is demanded.
                         WriteText(path, longWord + "\n" + longWord + " = 1\n[" + longWord + "]\n" + ReadFile(path));
                     }, {}, {}});
    // The world file: counts and names.
    cases.push_back({"unittypecount_zero", Key("world.dat", "unittypes", "unittypecount", "0"), {}, {}});
    cases.push_back({"unittypecount_negative", Key("world.dat", "unittypes", "unittypecount", "-3"), {}, {}});
    cases.push_back({"unittypecount_huge", Key("world.dat", "unittypes", "unittypecount", "2147483647"), {}, {}});
    // 99999999999999 needs 47 bits, so it tests the conversion of the text and not just the use of
    // a large count.
    cases.push_back({"unittypecount_beyond_32_bits", Key("world.dat", "unittypes", "unittypecount", "99999999999999"),
                     {}, {}});
    cases.push_back({"unittypecount_word", Key("world.dat", "unittypes", "unittypecount", "two"), {}, {}});
    cases.push_back({"unittype_unquoted", Key("world.dat", "unittypes", "unittype", "data/tank.dat"), {}, {}});
    cases.push_back({"unittype_long_name", Key("world.dat", "unittypes", "unittype", longName), {}, {}});
    // The named file exists and can be read but holds no unit type, which is a different path from
    // a missing file.
    cases.push_back({"unittype_is_the_world_file", Key("world.dat", "unittypes", "unittype", "\"data/world.dat\""),
                     {}, {}});
    cases.push_back({"unitmarker_long_name", Key("world.dat", "cursors", "unitmarker", longName), {}, {}});
    cases.push_back({"no_cursors_section", [](const std::string& d) {
                         const std::string path = d + "/world.dat";
                         std::string text = ReadFile(path);
                         // 9 is the length of "[cursors]". The section keeps its keys under a name
                         // the game does not look for; find must succeed, or replace throws.
                         text.replace(text.find("[cursors]"), 9, "[pointers]");
                         WriteText(path, text);
                     }, {}, {}});
    // The unit type files.
    for (const char* typeId : {"-1", "2", "2147483647", "tank"}) {
        cases.push_back({std::string("tank_typeid_") + typeId, Key("tank.dat", "", "typeid", typeId), {}, {}});
    }
    for (const char* health : {"0", "-100", "2147483647"}) {
        cases.push_back({std::string("tank_maxhealth_") + health, Key("tank.dat", "", "maxhealth", health), {}, {}});
    }
    // 1e39 is beyond the largest float, about 3.4e38, while "nan" and "inf" are words that the C
    // number functions accept as values.
    for (const char* range : {"nan", "-1", "1e39", "inf"}) {
        cases.push_back({std::string("tank_attackrange_") + range, Key("tank.dat", "", "attackrange", range), {}, {}});
    }
    // The full lists have 16 entries. 1e38 fits a float by itself, but the sum of four such steps,
    // 4e38, does not, so route costs can reach infinity. The last two lists are too short and
    // without numbers.
    const std::pair<const char*, const char*> costs[] = {
        {"zero", "[ 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ]"},
        {"negative", "[ -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 ]"},
        {"tiny", "[ 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 1e-30 ]"},
        {"huge", "[ 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 1e38 ]"},
        {"nan", "[ nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan ]"},
        {"short_list", "[ 0.5 ]"},
        {"words", "[ a b c d e f g h i j k l m n o p ]"},
    };
    for (const auto& [name, list] : costs) {
        cases.push_back({std::string("tank_terraincost_") + name, Key("tank.dat", "", "terraincost", list), {}, {}});
    }
    cases.push_back({"tank_actionbuttons_words", Key("tank.dat", "", "actionbuttons", "[ on off on ]"), {}, {}});
    cases.push_back({"tank_actionbuttons_all_rows",
                     Key("tank.dat", "", "actionbuttons", "[ 1 1 1 1 1 1 1 1 ]"), {}, {}});
    cases.push_back({"tank_name_too_long", Key("tank.dat", "", "name", "\"" + std::string(40, 'T') + "\""), {}, {}});
    cases.push_back({"tank_name_longer_than_panel", Key("tank.dat", "", "name", "\"Heavy Tank Mark II\""), {}, {}});
    cases.push_back({"tank_sprites_from_the_font", Key("tank.dat", "", "palette", "\"data/font.bmp\""), {}, {}});
    // tank.bmp is intact and serves as the unit's sprites, but it is smaller than the info
    // picture. A report naming it is therefore allowed, not required.
    cases.push_back({"tank_info_picture_too_small", Key("tank.dat", "", "infopal", "\"data/tank.bmp\""), {},
                     {BitmapReport("tank.bmp")}});
    cases.push_back({"boat_typeid_of_tank", Key("boat.dat", "", "typeid", "0"), {}, {}});
    // The map file.
    cases.push_back({"map_zero_size", Map(MapText("0 0", 0, 0)), {}, {}});
    // Two negative sides have a positive product, -40 * -40 = 1600, so a check of the cell count
    // alone would let this pass. The next case gives -3 * 40 = -120.
    cases.push_back({"map_negative_size", Map(MapText("-40 -40", 4, 0)), {}, {}});
    cases.push_back({"map_negative_width", Map(MapText("-3 40", 4, 0)), {}, {}});
    // 100000 * 100000 is 10,000,000,000, which wraps to 1410065408 in 32 bits and still looks like
    // a possible count. The case after it wraps to 1.
    cases.push_back({"map_huge_size", Map(MapText("100000 100000", 16, 0)), {}, {}});
    cases.push_back({"map_widest_size", Map(MapText("2147483647 2147483647", 16, 0)), {}, {}});
    cases.push_back({"map_one_cell", Map(MapText("1 1", 1, 0)), {}, {}});
    cases.push_back({"map_smaller_than_the_spawn_tiles", Map(MapText("3 2", 6, 0)), {}, {}});
    cases.push_back({"map_cut_short", Map(MapText("40 40", 17, 0)), {}, {}});
    cases.push_back({"map_words", Map("map of words\nforty forty\nzero one two three\n"), {}, {}});
    // 400 cells fill a 20 x 20 map exactly, so in this case and the next two the tile number is
    // the only thing wrong.
    cases.push_back({"map_negative_tiles", Map(MapText("20 20", 400, -5)), {}, {}});
    cases.push_back({"map_tiles_beyond_the_terrain_table", Map(MapText("20 20", 400, 99999)), {}, {}});
    cases.push_back({"map_tiles_at_the_integer_limit", Map(MapText("20 20", 400, 2147483647)), {}, {}});
    cases.push_back({"map_title_only", Map("only a title\n"), {}, {}});
    cases.push_back({"map_long_title", Map(longWord + "\n" + MapText("20 20", 400, 0)), {}, {}});
    // Bitmaps smaller than one frame.
    for (const auto& [file, w, h] : std::vector<std::tuple<std::string, int, int>>{
             {"palette.bmp", 16, 16}, {"minipalette.bmp", 2, 2}, {"font.bmp", 8, 8}, {"font.bmp", 1, 1},
             {"tank.bmp", 8, 8}, {"tankinfo.bmp", 100, 20}, {"unitmarker.bmp", 1, 1},
             {"btnnewtank.bmp", 4, 4}, {"menu.bmp", 1, 1}, {"playfield.bmp", 1, 1}}) {
        // The size is part of the name because font.bmp is listed twice, as 8x8 and as 1x1, and
        // the names must differ.
        cases.push_back({"small_" + std::to_string(w) + "x" + std::to_string(h) + "_" + file, SmallBitmap(file, w, h),
                         {}, {BitmapReport(file)}});
    }
    // A tile sheet with one column of tiles: the terrain classes run far
    // beyond the terrain table.
    cases.push_back({"palette_one_tile_wide", SmallBitmap("palette.bmp", 32, 32 * 182), {}, {}});
}

// Called when GoogleTest registers the tests, before the first one runs. AddFileCases lists the
// default data folder at that moment, so the folder must already be there; otherwise the directory
// iterator throws.
std::vector<DamageCase> AllCases()
{
    std::vector<DamageCase> cases;
    AddFileCases(cases);
    AddContentCases(cases);
    AddMissionCases(cases);
    return cases;
}

// GoogleTest finds this by its name and argument type and prints the case's name in messages;
// without it, it would dump the bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.name;
}

// ScreenTest is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second ::testing::Test base.
class DamagedData : public ScreenTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedData, GamePlaysAndQuitsNormally)
{
    const DamageCase& damage = GetParam();
    TempDir folder;
    fs::copy(kDefaultData, folder.File("data"), fs::copy_options::recursive);
    // The damage is done to the copy, after it is complete and before the game starts, so the
    // default data stays intact for the other cases.
    damage.damage(folder.File("data"));

    const GameRunResult run = RunGame(folder.Path(), PlayerScript(kDefaultData + "/windows.dat"));
    // Stops the case here, because the log of a run that broke off would only add misleading
    // failures.
    ASSERT_TRUE(run.PlayedThrough()) << run.Describe();

    const std::vector<std::string> log = Lines(run.log);
    for (const std::string& line : log) {
        EXPECT_TRUE(IsLoaderReport(line)) << "not a report the game defines: " << line;
        // A line may be in either list, and how often it is logged does not matter. The check
        // above is separate: it catches text of no known form, this one a known report that does
        // not belong to the case.
        const bool expected = std::count(damage.required.begin(), damage.required.end(), line) +
                                  std::count(damage.allowed.begin(), damage.allowed.end(), line) >
                              0;
        EXPECT_TRUE(expected) << "unexpected report: " << line;
    }
    for (const std::string& line : damage.required) {
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << "missing report: " << line;
    }
    // Standard output holds the same reports and the game's informational lines.
    for (const std::string& line : Lines(run.output)) {
        // Output lines are only checked for being known. Their order and number are free, and a
        // report that is in the log but not in the output is not noticed here.
        const bool known = std::find(log.begin(), log.end(), line) != log.end() || line == "App activated" ||
                           line == "App iconified" || line == "Quit event filtered out -- try again.";
        EXPECT_TRUE(known) << "unexpected output: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedData, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // GoogleTest allows only letters, digits and underscores, so
                                 // "tank_typeid_-1" becomes "tank_typeid__1". The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

/// A bitmap file of a few hundred bytes whose header claims 127 x 16,777,280
/// pixels of one bit each: SDL believes the header and allocates for it.
std::string TinyBitmapClaimingHugeSize()
{
    // Bitmap headers are little-endian: the low byte comes first, so 0x1234 is written as 34 12,
    // and u32 puts its low half before its high half in the same way.
    auto u16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto u32 = [&u16](unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    constexpr unsigned kWidth = 127;
    // SDL expands one-bit pixels to a byte each. A row of 127 is padded to 128 bytes, and 128 *
    // 16777280 is 2,147,491,840, just over 2 GB.
    constexpr unsigned kHeight = 16777280;
    // The file header, the info header and two palette entries of four bytes: the pixels start at
    // byte 62.
    constexpr unsigned kPixelOffset = 14 + 40 + 8;
    // The file size given here, 62 + 256 = 318, is true, so the only false claim is the picture's
    // size.
    std::string bmp = "BM" + u32(kPixelOffset + 256) + u32(0) + u32(kPixelOffset);
    bmp += u32(40) + u32(kWidth) + u32(kHeight) + u16(1) + u16(1) + u32(0) + u32(0) + u32(2835) + u32(2835) +
           u32(2) + u32(0);
    bmp += u32(0x000000) + u32(0xFFFFFF);
    // At 16 bytes for a row of 127 bits, 256 bytes hold 16 rows of the millions claimed.
    return bmp + std::string(256, '\x55');
}

// A stranger's bitmap of a few hundred bytes must not make the game take
// gigabytes (enough for the system to kill it on a smaller machine): a
// picture whose header claims more than any sheet could use is refused.
TEST(DamagedDataMemory, TinyBitmapClaimingHugeSizeKeepsMemorySmall)
{
    // 512 MB, counted in kilobytes like peakKilobytes: about a quarter of what the claimed picture
    // would take.
    constexpr long kLargestKilobytes = 512 * 1024;
    TempDir folder;
    fs::copy(kDefaultData, folder.File("data"), fs::copy_options::recursive);
    WriteText(folder.File("data/tank.bmp"), TinyBitmapClaimingHugeSize());
    const GameRunResult run = RunGame(folder.Path(), PlayerScript(kDefaultData + "/windows.dat"));
    ASSERT_TRUE(run.PlayedThrough()) << run.Describe();
    EXPECT_LT(run.peakKilobytes, kLargestKilobytes) << "the game used " << run.peakKilobytes / 1024 << " MB";
}

// The baseline for the damage cases: since intact data leaves the log empty, a report in one of
// them must come from its damage.
TEST(DamagedDataDefault, IntactDataLogsNothing)
{
    TempDir folder;
    fs::copy(kDefaultData, folder.File("data"), fs::copy_options::recursive);
    const GameRunResult run = RunGame(folder.Path(), PlayerScript(kDefaultData + "/windows.dat"));
    ASSERT_TRUE(run.PlayedThrough()) << run.Describe();
    EXPECT_EQ(run.log, "");
}

}  // namespace
