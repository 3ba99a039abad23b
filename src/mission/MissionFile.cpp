// The mission file reader: the game's keyed text reader, one section at a
// time, with every key lookup bounded to its section and every problem
// reported on its line. What needs the map or the unit types (a unit on a
// closed tile, an unknown type) is checked where those are loaded.
#include "mission/MissionFile.h"

#include <algorithm>
#include <fstream>
#include <cstring>
#include <iterator>
#include <limits>
#include <sstream>

#include "defs/KeyedText.h"

namespace {

// Turns the text of a mission into a MissionFile and a list of problems with line numbers.
// LoadMission reads the bytes and hands them to ReadMission, which drives one CMissionReader
// through [mission], then the numbered side, unit, area and objective sections. The reader holds
// the shared state: one stream, the section entered last and its start, so Enter must come before
// the key lookups. Objectives are read last because they look up areas and units by name. A key
// that cannot be read is reported and its target keeps its default, so one pass can collect many
// problems.
constexpr char kComment = '#';
/// Longest line the keyed text format holds; a quoted text is taken from it.
constexpr std::size_t kLineBuffer = 1024;
/// Separates the lines of a briefing.
constexpr char kBriefingBreak = '|';
/// The difficulty key's values, in the order of Difficulty.
const std::string kDifficultyNames[kDifficulties] = {"easy", "normal", "hard"};
/// Largest turn count a mission may name: well past any game.
constexpr std::int32_t kMaxTurns = 100000000;

/// The sections of one file read in turn, each key looked up only within
/// the section entered last.
class CMissionReader
{
public:
    // The reader keeps a reference to errors, so the caller's list must outlive it. The offsets of
    // the line feeds are gathered once here so that LineBefore can turn a stream position into a
    // line number by binary search.
    CMissionReader(const std::string& text, std::vector<MissionError>& errors) : in(text), errors(errors)
    {
        std::streamoff offset = 0;
        for (const char c : text) {
            if (c == '\n') lineEnds.push_back(offset);
            ++offset;
        }
    }

    /// Enters section name; false (reported) when the file has none.
    bool Enter(const std::string& name)
    {
        section = name;
        // The previous read may have left end-of-file or failure set, and a stream in that state
        // would refuse the search.
        in.clear();
        if (!FindSection(in, name.c_str(), true, kComment)) {
            // With present false, Locate fails without a message, so a missing section gives one
            // error and not further ones for its keys.
            present = false;
            Error(0, "no section [" + name + "]");
            return false;
        }
        present = true;
        in.clear();
        // The stream now stands after the header. Locate goes back to this place for each lookup,
        // so the single keys of a section may come in any order.
        sectionStart = in.tellg();
        headerLine = LineBefore(sectionStart);
        return true;
    }

    /// The line of the entered section's header.
    int HeaderLine() const { return headerLine; }

    /// An integer key of the section; a missing key leaves out as it is and
    /// is an error only when required.
    bool Int(const char* key, std::int32_t& out, bool required, std::int32_t low, std::int32_t high)
    {
        int line = 0;
        if (!Locate(key, required, line)) return false;
        std::int32_t value = 0;
        if (!ExtractInt(in, value) || in.fail()) return Bad(line, key, "an integer");
        if (value < low || value > high) {
            return Bad(line, key, "an integer from " + std::to_string(low) + " to " + std::to_string(high));
        }
        // out is written only after both checks, so a caller's default survives a bad value.
        out = value;
        return true;
    }

    /// A bracketed list of count integers, each from low to high.
    bool Ints(const char* key, std::int32_t* out, int count, bool required, std::int32_t low, std::int32_t high)
    {
        int line = 0;
        if (!Locate(key, required, line)) return false;
        return ReadListAt(sectionStart, key, out, count, line, low, high);
    }

    /// The next line of a repeated list key after the previous one (the
    /// first: from the section's start), for keys given once per entry.
    bool NextInts(const char* key, std::int32_t* out, int count, bool first, std::int32_t low, std::int32_t high,
                  int& line)
    {
        // Unlike Locate, this does not go back to the section's start on later calls: the search
        // goes on from where the previous list left the stream. Calls for one key must therefore
        // follow each other with no other lookup between them.
        in.clear();
        if (first) in.seekg(sectionStart);
        // Remembered for the second read in ReadListAt; starting that one at the section's start
        // would find the first entry again.
        const std::streampos before = in.tellg();
        std::streampos keyEnd;
        const KeyLookup lookup = LookUpKey(in, key, false, kComment, &keyEnd);
        if (lookup == KeyLookup::missing) {
            // There is no required flag here: the caller asks only for as many entries as its
            // count key announced, so a missing one is an error.
            Error(headerLine, Missing(key));
            return false;
        }
        line = LineBefore(keyEnd);
        if (lookup == KeyLookup::malformed) return Bad(line, key, "\"key = value\"");
        return ReadListAt(before, key, out, count, line, low, high);
    }

    /// A quoted text of at most maxLength characters.
    bool Text(const char* key, std::string& out, bool required, std::size_t maxLength)
    {
        int line = 0;
        if (!Locate(key, required, line)) return false;
        char rest[kLineBuffer];
        ReadRestOfLine(rest);
        // ExtractQuoted gets a zero-filled buffer as long as the longest line, and the text is
        // then cut at its first zero. Without the cut its size would be 1024 and the length check
        // below would refuse even short names.
        std::string text(kLineBuffer, '\0');
        if (!ExtractQuoted(text.data(), rest, text.size())) return Bad(line, key, "a text in double quotes");
        text.resize(std::strlen(text.c_str()));
        if (text.size() > maxLength) {
            return Bad(line, key, "a text of at most " + std::to_string(maxLength) + " characters");
        }
        out = text;
        return true;
    }

    void Error(int line, std::string message) { errors.push_back({line, std::move(message)}); }

private:
    std::string Missing(const char* key) const
    {
        return "section [" + section + "] has no key \"" + key + "\"";
    }

    // Returns false so that a caller can report and give up in one statement; the stream is
    // cleared for the next lookup.
    bool Bad(int line, const char* key, const std::string& expected)
    {
        Error(line, "[" + section + "] " + key + ": expected " + expected);
        in.clear();
        return false;
    }

    /// Finds key within the entered section; the stream then stands right
    /// after its "=". line receives the key's line.
    bool Locate(const char* key, bool required, int& line)
    {
        if (!present) return false;
        in.clear();
        in.seekg(sectionStart);
        std::streampos keyEnd;
        const KeyLookup lookup = LookUpKey(in, key, false, kComment, &keyEnd);
        if (lookup == KeyLookup::missing) {
            // An absent optional key is silent. The caller cannot tell it from a bad one by the
            // result, as both give false; only the list of errors differs.
            if (required) Error(headerLine, Missing(key));
            return false;
        }
        line = LineBefore(keyEnd);
        if (lookup == KeyLookup::malformed) return Bad(line, key, "\"key = value\"");
        return true;
    }

    bool ReadListAt(std::streampos before, const char* key, std::int32_t* out, int count, int line,
                    std::int32_t low, std::int32_t high)
    {
        // The list is read by the game's own reader from where the lookup
        // began, which finds the same line again.
        in.clear();
        in.seekg(before);
        // The numbers go into a scratch list first and are copied only when complete and in range,
        // so a wrong third number does not leave two new ones among the defaults.
        std::vector<std::int32_t> values(std::size_t(count), 0);
        ReadInts(in, key, values.data(), count, false, kComment);
        const std::string range = std::to_string(count) + " integers from " + std::to_string(low) + " to " +
                                  std::to_string(high) + " in brackets";
        if (in.fail()) return Bad(line, key, range);
        for (const std::int32_t value : values) {
            if (value < low || value > high) return Bad(line, key, range);
        }
        std::copy(values.begin(), values.end(), out);
        return true;
    }

    void ReadRestOfLine(char (&rest)[kLineBuffer])
    {
        // A rest of line that does not fit the buffer sets the fail flag; clearing it keeps the
        // stream usable, and the 1023 characters that fitted are used.
        in.getline(rest, sizeof rest);
        in.clear();
    }

    int LineBefore(std::streampos position) const
    {
        const std::streamoff before = std::streamoff(position) - 1;
        return 1 + int(std::lower_bound(lineEnds.begin(), lineEnds.end(), before) - lineEnds.begin());
    }

    std::istringstream in;
    std::vector<MissionError>& errors;
    std::vector<std::streamoff> lineEnds;  ///< offset of every line feed
    std::string section;                   ///< the section entered last
    std::streampos sectionStart;           ///< the first line after its header
    int headerLine = 0;                    ///< its header's line
    bool present = false;                  ///< the section was found
};

// An empty text gives no lines at all, while an empty piece beside a break is kept as a blank
// line: "A||B" becomes A, a blank line and B, and "A|" ends with a blank line.
std::vector<std::string> SplitBriefing(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::string line;
    for (const char c : text) {
        if (c == kBriefingBreak) {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // The last line has no break after it, so the loop has not added it yet.
    lines.push_back(line);
    return lines;
}

// Fills one side from its numbered section, leaving the defaults of MissionSide where an optional
// key is absent or bad. The player's side takes its reinforcements and returns early, so
// production and behaviour keys in its section are not read.
void ReadSide(CMissionReader& reader, int index, MissionSide& side)
{
    if (!reader.Enter("side" + std::to_string(index))) return;
    reader.Text("name", side.name, true, kMissionNameMax);
    std::int32_t colour[3] = {};
    if (reader.Ints("colour", colour, 3, true, 0, 255)) {
        for (int i = 0; i < 3; ++i) side.colour[std::size_t(i)] = std::uint8_t(colour[i]);
    }
    if (index == kPlayerSide) {
        reader.Ints("reinforcements", side.reinforcements.data(), kReinforcementTypes, false, 0, kMaxMissionUnits);
        return;
    }

    std::int32_t count = 0;
    // count stays 0 when the key is absent or bad, which skips the loop.
    reader.Int("productioncount", count, false, 0, kMaxProductions);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t values[5] = {};
        int line = 0;
        // The spawn tile is checked against the map where the map is known.
        if (!reader.NextInts("production", values, 5, i == 0, 0, kMaxTurns, line)) break;
        // One range serves the five numbers of the list and has to admit 0 for the tile and the
        // type, so the interval needs its own lower bound here. A cap of 0 is accepted.
        if (values[3] < 1) {
            reader.Error(line, "[side" + std::to_string(index) +
                                   "] production: expected x y type every cap, with every at least 1");
            // This entry was read in full, so the next one can follow. A list that could not be
            // read ends the loop at the break above instead.
            continue;
        }
        side.production.push_back({values[0], values[1], values[2], values[3], values[4], line});
    }

    MissionBehaviour& behaviour = side.behaviour;
    // The key accepts 0 and up, so the -1 that means no base tile was given remains only when the
    // key is absent or bad.
    std::int32_t guard[3] = {behaviour.guardX, behaviour.guardY, behaviour.guardRadius};
    if (reader.Ints("guard", guard, 3, false, 0, kMaxTurns)) {
        behaviour.guardX = guard[0];
        behaviour.guardY = guard[1];
        behaviour.guardRadius = guard[2];
    }
    // Both lists hold one number per difficulty. Ints writes to the array only on success, so
    // otherwise the built-in settings stay.
    reader.Ints("wave", behaviour.wave.data(), kDifficulties, false, 1, kMaxMissionUnits);
    reader.Ints("pace", behaviour.pace.data(), kDifficulties, false, 1, kMaxTurns);
    reader.Int("guards", behaviour.guards, false, 0, kMaxMissionUnits);
}

// Fills one placed unit; the -1 values mark what has not been read. sideCount is the count
// ReadMission accepted and bounds the side key.
void ReadUnit(CMissionReader& reader, int index, int sideCount, MissionUnit& unit)
{
    unit = MissionUnit{-1, -1, -1, -1, 0, 0, {}, 0};
    if (!reader.Enter("unit" + std::to_string(index))) return;
    unit.line = reader.HeaderLine();
    reader.Int("type", unit.type, true, 0, std::numeric_limits<std::int32_t>::max());
    std::int32_t tile[2] = {-1, -1};
    if (reader.Ints("tile", tile, 2, true, 0, std::numeric_limits<std::int32_t>::max())) {
        unit.x = tile[0];
        unit.y = tile[1];
    }
    // When sidecount was bad, sideCount is 0 and the range would run from 0 to -1. Skipping the
    // key keeps one wrong count from causing an error on each unit.
    if (sideCount > 0) reader.Int("side", unit.side, true, 0, sideCount - 1);
    // The key accepts 1 and up, so the 0 that stands for the type's maxhealth comes from leaving
    // the key out, not from writing 0.
    reader.Int("health", unit.health, false, 1, std::numeric_limits<std::int32_t>::max());
    reader.Int("facing", unit.facing, false, 0, kFacings - 1);
    reader.Text("name", unit.name, false, kMissionNameMax);
}

void ReadArea(CMissionReader& reader, int index, MissionArea& area)
{
    area = MissionArea{{}, 0, 0, 0, 0};
    if (!reader.Enter("area" + std::to_string(index))) return;
    reader.Text("name", area.name, true, kMissionNameMax);
    std::int32_t rect[4] = {0, 0, 0, 0};
    if (reader.Ints("rect", rect, 4, true, 0, std::numeric_limits<std::int32_t>::max())) {
        // The range check lets 0 through for all four numbers because column 0 and row 0 are
        // valid; width and height are held to 1 here. A rect of 4 2 3 1 covers columns 4 to 6 of
        // row 2.
        if (rect[2] < 1 || rect[3] < 1) {
            reader.Error(reader.HeaderLine(), "[area" + std::to_string(index) + "] rect: width and height must be at least 1");
        }
        area = MissionArea{area.name, rect[0], rect[1], rect[2], rect[3]};
    }
}

// Maps the words of the kind key to ObjectiveKind. The error text in ReadObjective lists the same
// words and must be changed together with this table.
constexpr struct
{
    const char* name;
    ObjectiveKind kind;
} kObjectiveKinds[] = {
    {"destroy", ObjectiveKind::destroy},
    {"reach", ObjectiveKind::reach},
    {"survive", ObjectiveKind::survive},
    {"keep", ObjectiveKind::keep},
};

// Index of the first item with this name, or -1. An empty name matches nothing, since unnamed
// units hold an empty name and would otherwise be found.
template <typename T>
std::int32_t FindNamed(const std::vector<T>& items, const std::string& name)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!name.empty() && items[i].name == name) return std::int32_t(i);
    }
    return -1;
}

// mission must already hold its areas and units: reach and keep store indexes into those lists, so
// the lists must not be reordered afterwards. The kind is settled first because it decides which
// further key is read.
void ReadObjective(CMissionReader& reader, int index, const MissionFile& mission, MissionObjective& objective)
{
    // An objective whose kind cannot be read stays destroy, so the check for a winnable mission in
    // ReadMission does not add a second error for it.
    objective = MissionObjective{ObjectiveKind::destroy, {}, -1, 0, -1, 0};
    const std::string section = "objective" + std::to_string(index);
    if (!reader.Enter(section)) return;
    objective.line = reader.HeaderLine();
    std::string kind;
    if (!reader.Text("kind", kind, true, kMissionNameMax)) return;
    const auto known = std::find_if(std::begin(kObjectiveKinds), std::end(kObjectiveKinds),
                                    [&kind](const auto& entry) { return kind == entry.name; });
    if (known == std::end(kObjectiveKinds)) {
        reader.Error(objective.line, "[" + section + "] kind: \"" + kind +
                                         "\" is not one of destroy, reach, survive, keep");
        return;
    }
    objective.kind = known->kind;
    // May stay empty; ObjectiveText then supplies the sentence for the kind.
    reader.Text("text", objective.text, false, kLineBuffer);
    std::string name;
    switch (objective.kind) {
    case ObjectiveKind::destroy: break;
    case ObjectiveKind::reach:
        if (reader.Text("area", name, true, kMissionNameMax)) {
            // A name that matches nothing leaves -1 in the objective, which ObjectiveText tests
            // before it indexes the list.
            objective.area = FindNamed(mission.areas, name);
            if (objective.area < 0) reader.Error(objective.line, "[" + section + "] area: no area is named \"" + name + "\"");
        }
        break;
    case ObjectiveKind::survive: reader.Int("turns", objective.turns, true, 1, kMaxTurns); break;
    case ObjectiveKind::keep:
        if (reader.Text("unit", name, true, kMissionNameMax)) {
            objective.unit = FindNamed(mission.units, name);
            if (objective.unit < 0) reader.Error(objective.line, "[" + section + "] unit: no unit is named \"" + name + "\"");
        }
        break;
    }
}

/// Names that objectives look up must name one thing each.
template <typename T>
void CheckUniqueNames(CMissionReader& reader, const std::vector<T>& items, const char* what, auto lineOf)
{
    // Each name is compared with the earlier ones only and the search stops at the first match, so
    // three equal names give two errors, on the second and the third. With 4096 units this comes
    // to about 8.4 million comparisons at most.
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Unnamed items do not clash with one another, as no objective can refer to them.
        if (items[i].name.empty()) continue;
        for (std::size_t j = 0; j < i; ++j) {
            if (items[j].name == items[i].name) {
                reader.Error(lineOf(i), std::string("two ") + what + " are named \"" + items[i].name + "\"");
                break;
            }
        }
    }
}

}  // namespace

// Starts from an empty mission but only adds to errors. Without a [mission] section nothing else
// is read, since the counts that tell which other sections to expect are in it.
void ReadMission(const std::string& text, MissionFile& mission, std::vector<MissionError>& errors)
{
    mission = MissionFile{};
    CMissionReader reader(text, errors);
    if (!reader.Enter("mission")) return;
    reader.Text("title", mission.title, true, kMissionTitleMax);
    std::string briefing;
    reader.Text("briefing", briefing, false, kLineBuffer);
    mission.briefing = SplitBriefing(briefing);
    std::int32_t seed = 0;
    // The seed is read as a signed number over the whole range and converted modulo 2^32, so -1 in
    // the file becomes 4294967295.
    if (reader.Int("seed", seed, false, std::numeric_limits<std::int32_t>::min(),
                   std::numeric_limits<std::int32_t>::max())) {
        mission.seed = std::uint32_t(seed);
    }
    reader.Int("timelimit", mission.timelimit, false, 0, kMaxTurns);
    std::string difficulty;
    if (reader.Text("difficulty", difficulty, false, kMissionNameMax)) {
        const auto known = std::find(std::begin(kDifficultyNames), std::end(kDifficultyNames), difficulty);
        if (known == std::end(kDifficultyNames)) {
            reader.Error(reader.HeaderLine(), "[mission] difficulty: \"" + difficulty + "\" is not one of easy, normal, hard");
        } else {
            // The position in kDifficultyNames is the enum value: "hard" at position 2 gives
            // Difficulty::hard. The two orders must stay the same.
            mission.difficulty = Difficulty(known - std::begin(kDifficultyNames));
        }
    }
    // The counts start at 0 and stay there when their key is bad, so the matching loop below reads
    // no sections and one bad count does not set off a string of errors.
    std::int32_t sideCount = 0;
    std::int32_t unitCount = 0;
    std::int32_t areaCount = 0;
    std::int32_t objectiveCount = 0;
    reader.Int("sidecount", sideCount, true, kMinSides, kMaxSides);
    reader.Int("unitcount", unitCount, false, 0, kMaxMissionUnits);
    reader.Int("areacount", areaCount, false, 0, kMaxMissionAreas);
    reader.Int("objectivecount", objectiveCount, true, 1, kMaxObjectives);
    // Taken now because entering the other sections changes HeaderLine; the checks after the loops
    // report on this line.
    const int missionLine = reader.HeaderLine();

    // Sections are numbered from 0: a sidecount of 3 reads side0, side1 and side2, and a side3 in
    // the file would be passed over.
    mission.sides.resize(std::size_t(sideCount));
    for (int i = 0; i < sideCount; ++i) ReadSide(reader, i, mission.sides[std::size_t(i)]);
    mission.units.resize(std::size_t(unitCount));
    for (int i = 0; i < unitCount; ++i) ReadUnit(reader, i, sideCount, mission.units[std::size_t(i)]);
    mission.areas.resize(std::size_t(areaCount));
    for (int i = 0; i < areaCount; ++i) ReadArea(reader, i, mission.areas[std::size_t(i)]);
    CheckUniqueNames(reader, mission.units, "units", [&mission](std::size_t i) { return mission.units[i].line; });
    // Areas keep no line of their own, so a repeated name is reported on the [mission] header.
    CheckUniqueNames(reader, mission.areas, "areas", [missionLine](std::size_t) { return missionLine; });
    mission.objectives.resize(std::size_t(objectiveCount));
    for (int i = 0; i < objectiveCount; ++i) {
        ReadObjective(reader, i, mission, mission.objectives[std::size_t(i)]);
    }
    const bool winnable = std::any_of(mission.objectives.begin(), mission.objectives.end(),
                                      [](const MissionObjective& o) { return o.kind != ObjectiveKind::keep; });
    // With no objectives any_of gives false; testing the count avoids a second error beside the
    // one for objectivecount.
    if (objectiveCount > 0 && !winnable) {
        reader.Error(missionLine, "every objective is \"keep\": the mission needs one that can be met");
    }
}

bool LoadMission(const char* fileName, MissionFile& mission, std::vector<MissionError>& errors)
{
    // Binary mode hands the bytes over without translating line ends, so the text is the same on
    // each platform.
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        errors.push_back({0, "cannot be read"});
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // errors may already hold problems of other files; only growth during this call counts as
    // failure.
    const std::size_t before = errors.size();
    ReadMission(text, mission, errors);
    return errors.size() == before;
}

std::string FormatMissionError(const std::string& fileName, const MissionError& error)
{
    return fileName + ":" + std::to_string(error.line) + ": error: " + error.message;
}

// Also works on a mission that was read with errors: an area or unit index of -1, or one beyond
// its list, gives a general sentence instead of a read outside the list.
std::string ObjectiveText(const MissionFile& mission, const MissionObjective& objective)
{
    if (!objective.text.empty()) return objective.text;
    switch (objective.kind) {
    case ObjectiveKind::destroy: return "Destroy every enemy unit";
    case ObjectiveKind::reach:
        if (objective.area >= 0 && std::size_t(objective.area) < mission.areas.size()) {
            return "Bring a unit to " + mission.areas[std::size_t(objective.area)].name;
        }
        return "Bring a unit to the area";
    case ObjectiveKind::survive: return "Survive until turn " + std::to_string(objective.turns);
    case ObjectiveKind::keep:
        if (objective.unit >= 0 && std::size_t(objective.unit) < mission.units.size()) {
            return "Keep " + mission.units[std::size_t(objective.unit)].name + " alive";
        }
        return "Keep the unit alive";
    }
    // Reached only for a value that is none of the four kinds.
    return {};
}
