// Checking the world file and the unit type files it names: the list of
// types against its count, every type's keys, pictures, terrain factors and
// action buttons, and the unit marker.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "check/Checks.h"
#include "check/KeyedFile.h"
#include "check/SheetCheck.h"
#include "check/SoundCheck.h"
#include "audio/SoundBank.h"
#include "ui/ScreenBuilder.h"
#include "ui/UnitInfoPanel.h"
#include "world/SheetKey.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// Characters of a name the info panel shows; the rest is cut.
constexpr std::size_t kShownNameLength = sizeof(CUnitInfoPanel::unitName) - 1;

/// What a unit type file gave: its typeid and where it stands.
struct TypeFile
{
    std::int32_t typeId;  ///< as the game loads it
    int line;             ///< line of the typeid key; 0: none
    std::string name;     ///< the file's report name
};

// Uses %g because std::to_string would pad the value: 1.5 gives "1.5" here, not "1.500000". Six
// significant digits with sign and exponent fit well within the 32 characters.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

bool ScreenHasWindow(const char* name)
{
    // The names are compared as strings, since comparing the two char pointers would only compare
    // addresses.
    const auto windows = ScreenWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [name](const ScreenWindow& window) { return std::string(window.name) == name; });
}

/// Probes key from the top of the file, as the unit type loader reads
/// every key; the key's line or 0.
int TypeKey(CKeyedFile& file, const char* key, bool needed = true)
{
    return file.Probe(key, true, 0, MissingKey(key), needed).line;
}

// A factor passes when it is kImpassable or lies above 0 and up to 1: 0.5 and 1 draw no finding,
// -0.5 and 1.5 each draw an error on the key's line.
void CheckTerrainCosts(CKeyedFile& file, int line, const float (&factors)[kTerrainClasses])
{
    for (int terrain = 0; terrain < kTerrainClasses; ++terrain) {
        const float factor = factors[terrain];
        const std::string entry = "terraincost entry " + std::to_string(terrain) + " is " + Number(factor);
        // Has to come before the range tests, so that terrain closed on purpose is not measured
        // against them.
        if (factor == kImpassable) continue;
        // Written as a negation so that a NaN, for which every comparison is false, is reported
        // here too instead of slipping past both tests.
        if (!(factor > 0.0f)) {
            file.Report(line, Severity::error, entry + ": a factor of 0 or below closes the terrain to this type");
        } else if (factor > 1.0f) {
            file.Report(line, Severity::error,
                        entry + ": above 1 a unit moves less than a pixel a frame, so it never moves there");
        }
    }
}

// The position in the list picks the button: entry 2 belongs to kActionButtonNames[2], so the two
// arrays must keep the same order. Every value but 0 counts as showing the button.
void CheckActionButtons(CKeyedFile& file, int line, const std::int32_t (&entries)[kActionButtonCount])
{
    for (int row = 0; row < kActionButtonCount; ++row) {
        if (entries[row] != 0 && !ScreenHasWindow(kActionButtonNames[row])) {
            file.Report(line, Severity::warning,
                        "actionbuttons entry " + std::to_string(row) + " shows the button \"" +
                            kActionButtonNames[row] + "\", which the screen does not have");
        }
    }
}

/// Checks one unit type file, read key by key as the unit type loader
/// reads it. The game's own load gives the typeid.
TypeFile CheckUnitType(const CheckContext& context, const char* typeFile, const NamedAt& namedAt)
{
    CKeyedFile file(typeFile, context.Name(typeFile), context.findings);
    if (!file.IsOpen()) {
        context.findings.Add(namedAt.file, namedAt.line, Severity::error,
                             "unit type file \"" + std::string(typeFile) + "\" cannot be opened");
        return TypeFile{-1, 0, file.Name()};
    }
    // The file is read twice: once by the game's loader, for the typeid and for whether the load
    // succeeds, and once key by key below, to put each problem on its line.
    CUnitType type;
    const bool loaded = type.Load(typeFile);

    std::istream& in = file.Stream();
    // Scratch targets: the values read into these two are dropped, and only whether they could be
    // read matters.
    std::int32_t integer = 0;
    float real = 0.0f;
    const int typeIdLine = TypeKey(file, "typeid");
    if (typeIdLine) {
        ReadInt(in, "typeid", integer, true, kDefsComment);
        file.CheckParsed(typeIdLine, "typeid", "an integer");
    }
    if (const int line = TypeKey(file, "maxhealth")) {
        ReadInt(in, "maxhealth", integer, true, kDefsComment);
        file.CheckParsed(line, "maxhealth", "an integer");
    }
    // No part of the game uses speed, so its absence costs nothing.
    for (const char* key : {"speed", "attackrange"}) {
        // speed is looked up as not needed, but when it is written it must still read as a number.
        // The std::string makes this a comparison of text, not of pointers.
        if (const int line = TypeKey(file, key, key != std::string("speed"))) {
            ReadFloat(in, key, real, true, kDefsComment);
            file.CheckParsed(line, key, "a number");
        }
    }
    if (const int line = TypeKey(file, "name")) {
        // The limit is the size of the type's own name field, which may hold more than the panel
        // shows; the panel's shorter limit is tested next.
        const std::string name = file.Quoted("name", true, sizeof type.name, line);
        if (name.size() > kShownNameLength) {
            file.Report(line, Severity::warning,
                        "name \"" + name + "\" is cut to \"" + name.substr(0, kShownNameLength) +
                            "\" in the info panel (" + std::to_string(kShownNameLength) + " characters)");
        }
    }
    // Overwritten on each pass of the loop, so it ends up as the line of the last pair, infopal.
    // Changing the order of the pairs would put the finding below on the wrong key.
    int infoLine = 0;
    for (const auto& [key, layout] : {std::pair{"palette", kSpriteLayout}, std::pair{"infopal", kInfoLayout}}) {
        const int line = TypeKey(file, key);
        const std::string bitmap = line ? file.Quoted(key, true, kFileNameBuffer, line) : "";
        // The final false leaves out the warning about a leftover strip: these bitmaps only have
        // to hold the frames asked of them.
        if (!bitmap.empty()) CheckSheet(context.findings, NamedAt{file.Name(), line}, bitmap, layout, false);
        infoLine = line;
    }
    // A missing infopal key leaves infoLine at 0, which puts the finding on the file as a whole.
    // The checks below run even after a failed load, so their problems show up in the same run.
    if (!loaded) {
        file.Report(infoLine, Severity::error,
                    "without its info picture the game reads no terraincost or actionbuttons of this type");
    }
    for (const char* key : kUnitSoundKeys) CheckSoundKey(file, key, true);
    if (const int line = TypeKey(file, "terraincost")) {
        float factors[kTerrainClasses];
        // An entry the read does not set stays kImpassable, which CheckTerrainCosts skips; without
        // the fill it would be judged on an indeterminate value.
        std::fill(std::begin(factors), std::end(factors), kImpassable);
        ReadFloats(in, "terraincost", factors, kTerrainClasses, true, kDefsComment);
        file.CheckParsed(line, "terraincost", "a list of 16 numbers");
        CheckTerrainCosts(file, line, factors);
    }
    if (const int line = TypeKey(file, "actionbuttons")) {
        // Starts at 0, the value for a button not shown, so entries that are not read raise no
        // warning.
        std::int32_t entries[kActionButtonCount] = {};
        ReadInts(in, "actionbuttons", entries, kActionButtonCount, true, kDefsComment);
        file.CheckParsed(line, "actionbuttons", "a list of 8 integers");
        CheckActionButtons(file, line, entries);
    }
    return TypeFile{typeIdLine ? type.typeId : -1, typeIdLine, file.Name()};
}

/// The unittype lines after the count, each type stored at its typeid.
void CheckUnitTypeList(const CheckContext& context, CKeyedFile& file)
{
    const int header = file.Section("unittypes", true, "the game has no unit types");
    if (!header) return;
    std::istream& in = file.Stream();
    // Kept so that the lines between the section's header and the count can be searched after the
    // count has been read.
    const std::streampos sectionStart = in.tellg();
    const KeyProbe countKey =
        file.Probe("unittypecount", false, header, MissingKey("unittypecount", "unittypes") + ": the game has no unit types");
    if (!countKey.Found()) return;
    std::int32_t count = 0;
    ReadInt(in, "unittypecount", count, false, kDefsComment);
    file.CheckParsed(countKey.line, "unittypecount", "an integer");
    // The walk over the unittype lines must start here; the search for a line above the count
    // moves the stream and is undone by returning to this position.
    const std::streampos afterCount = in.tellg();

    // Lines are looked for forward from the count, so one above it is never seen.
    in.seekg(sectionStart);
    std::streampos keyEnd = 0;
    if (LookUpKey(in, "unittype", false, kDefsComment, &keyEnd) == KeyLookup::found &&
        file.LineBefore(keyEnd) < countKey.line) {
        file.Report(file.LineBefore(keyEnd), Severity::warning,
                    "this unittype line stands above unittypecount and is never read");
    }
    // The search may have ended in a failed state, and seekg does nothing on a stream whose
    // failbit is set, so clear must come first.
    in.clear();
    in.seekg(afterCount);

    if (count < 0) {
        file.Report(countKey.line, Severity::error, "unittypecount " + std::to_string(count) + " is below 0: the game has no unit types");
    } else if (count > kMaxUnitTypes) {
        file.Report(countKey.line, Severity::warning,
                    "unittypecount " + std::to_string(count) + " is cut to " + std::to_string(kMaxUnitTypes));
    }
    // Clamped only after the findings above, which quote the number as written. A count of -3
    // becomes 0: the loop is skipped, no entry is called empty, and a unittype line that follows
    // is reported as beyond the count.
    count = std::clamp(count, 0, kMaxUnitTypes);

    // Indexed by typeid, not by the order of the lines. An empty string marks an entry no type has
    // taken yet.
    std::vector<std::string> owners(static_cast<std::size_t>(count));
    bool allLines = true;
    for (std::int32_t index = 0; index < count; ++index) {
        // Each lookup goes on from where the last read stopped, which is how the lines are walked
        // in order. With a count of 5 and three lines, the fourth lookup fails at index 3 and the
        // message says that only 3 follow.
        const KeyProbe line = file.Probe("unittype", false, countKey.line,
                                         "unittypecount is " + std::to_string(count) + ", but only " +
                                             std::to_string(index) + " unittype lines follow it");
        if (line.lookup == KeyLookup::missing) {
            allLines = false;
            break;
        }
        // A malformed line still uses up one of the count, as in the game.
        char text[kFileNameBuffer] = "";
        if (!ReadLine(in, "unittype", text, sizeof text, false, kDefsComment)) continue;
        char typeFile[kFileNameBuffer];
        if (!ExtractQuoted(typeFile, text, sizeof typeFile)) {
            file.Report(line.line, Severity::error, "this unittype line holds no file name in double quotes");
            continue;
        }
        // The type file is read through a CKeyedFile of its own, so the position in the world
        // file's list is kept.
        const TypeFile type = CheckUnitType(context, typeFile, NamedAt{file.Name(), line.line});
        if (!type.line) continue;
        // With a count of 4 the valid typeids are 0 to 3. This test also guards the index into
        // owners just below.
        if (type.typeId < 0 || type.typeId >= count) {
            context.findings.Add(type.name, type.line, Severity::error,
                                 "typeid " + std::to_string(type.typeId) + " lies outside 0 to " +
                                     std::to_string(count - 1) + " (unittypecount " + std::to_string(count) +
                                     "): the type is left out");
            continue;
        }
        std::string& owner = owners[std::size_t(type.typeId)];
        if (!owner.empty()) {
            context.findings.Add(type.name, type.line, Severity::error,
                                 "typeid " + std::to_string(type.typeId) + " is also the typeid of " + owner +
                                     "; this type takes its place");
        }
        // The later type takes the entry, so a third type with the same typeid is reported against
        // the second, not the first.
        owner = type.name;
    }
    // Makes sense only when the count was used up, because the stream then stands behind the last
    // counted line. Just the first surplus line is reported.
    if (allLines && LookUpKey(in, "unittype", false, kDefsComment, &keyEnd) == KeyLookup::found) {
        file.Report(file.LineBefore(keyEnd), Severity::warning,
                    "this unittype line goes beyond unittypecount " + std::to_string(count) + " and is never read");
    }
    // Runs last, when every type has had its chance. With a count of 3 and typeids 0, 1 and 1, the
    // second 1 is reported as a duplicate above and 2 as empty here. A type file that could not be
    // opened also leaves its entry empty.
    for (std::size_t typeId = 0; typeId < owners.size(); ++typeId) {
        if (owners[typeId].empty()) {
            file.Report(countKey.line, Severity::error,
                        "no unit type has typeid " + std::to_string(typeId) + ": that entry of the list stays empty");
        }
    }
}

void CheckMarker(const CheckContext& context, CKeyedFile& file)
{
    const int header = file.Section("cursors", true, "the selected unit has no marker");
    if (!header) return;
    const KeyProbe key = file.Probe("unitmarker", false, header, MissingKey("unitmarker", "cursors"));
    if (!key.Found()) return;
    const std::string bitmap = file.Quoted("unitmarker", false, kFileNameBuffer, key.line);
    if (!bitmap.empty()) CheckSheet(context.findings, NamedAt{file.Name(), key.line}, bitmap, kMarkerLayout, false);
}

/// The event sounds of the sounds section, which the world file may leave out.
void CheckWorldSounds(CKeyedFile& file)
{
    // The section is found again for each key, because CheckSoundKey looks from the stream's
    // position. Null entries in the key list are skipped, and a world file without the section
    // ends the check with no finding.
    for (const char* key : kWorldSoundKeys) {
        if (!key) continue;
        if (!FindSection(file.Stream(), kWorldSoundSection, true, kDefsComment)) return;
        CheckSoundKey(file, key, false);
    }
}

}  // namespace

void CheckWorld(const CheckContext& context)
{
    CKeyedFile file(kWorldFile, context.Name(kWorldFile), context.findings);
    if (!file.IsOpen()) {
        file.Report(0, Severity::error, "cannot be opened: the game has no unit types and no unit marker");
        return;
    }
    // The three checks share one stream, but each finds its section from the top, so none depends
    // on where the one before it stopped.
    CheckUnitTypeList(context, file);
    CheckMarker(context, file);
    CheckWorldSounds(file);
}
