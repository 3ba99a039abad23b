// A mission as its file describes it: the title and briefing, the sides with
// their reinforcements, production and behaviour settings, the units placed
// at start, the named areas and the objectives. The reader is plain core
// code (no SDL, no game globals), so the data checker and the map converter
// read missions exactly as the game does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

/// Longest title and longest side, area or unit name, in characters.
constexpr std::size_t kMissionTitleMax = 63;
constexpr std::size_t kMissionNameMax = 31;
/// Fewest and most sides a mission may declare; side 0 is the player.
constexpr int kMinSides = 2;
constexpr int kMaxSides = 8;
/// Most units, areas, objectives and productions of one side a file may declare.
constexpr int kMaxMissionUnits = 4096;
constexpr int kMaxMissionAreas = 256;
constexpr int kMaxObjectives = 64;
constexpr int kMaxProductions = 64;
/// The player's side.
constexpr int kPlayerSide = 0;
/// Unit types the player's reinforcements count: "New tank", "New boat".
constexpr int kReinforcementTypes = 2;
/// Facing codes run from 0 to kFacings - 1.
constexpr int kFacings = 8;
/// The difficulty levels, in the order of the behaviour settings' lists.
constexpr int kDifficulties = 3;

enum class Difficulty
{
    easy,    ///< small waves, slow pace, the first target it sees
    normal,  ///< the mission's middle settings, the nearest target
    hard,    ///< big waves, quick pace, the weakest target
};

/// One production line of a computer side.
struct MissionProduction
{
    std::int32_t x;      ///< spawn tile, column
    std::int32_t y;      ///< spawn tile, row
    std::int32_t type;   ///< unit type index made
    std::int32_t every;  ///< turns between two spawns, at least 1
    std::int32_t cap;    ///< most live units of this production at once
    int line;            ///< line of the file it was read from
};

/// How a computer side plays; every list holds easy, normal, hard.
struct MissionBehaviour
{
    std::int32_t guardX = -1;                           ///< the base's centre tile; -1: the first production's spawn tile
    std::int32_t guardY = -1;                           ///< (see guardX)
    std::int32_t guardRadius = 8;                       ///< tiles around the base that its guards defend
    std::array<std::int32_t, kDifficulties> wave{2, 3, 5};         ///< units gathered before a wave sets out
    std::array<std::int32_t, kDifficulties> pace{1200, 800, 500};  ///< turns between two waves
    std::int32_t guards = 1;                            ///< units kept at home, never sent in a wave
};

struct MissionSide
{
    std::string name;                                       ///< shown in the result window
    std::array<std::uint8_t, 3> colour{};                   ///< r, g, b of its units' marker
    std::array<std::int32_t, kReinforcementTypes> reinforcements{};  ///< player only: units the buttons may still make
    std::vector<MissionProduction> production;              ///< computer sides only
    MissionBehaviour behaviour;                             ///< computer sides only
};

struct MissionUnit
{
    std::int32_t type;    ///< unit type index
    std::int32_t x;       ///< tile column
    std::int32_t y;       ///< tile row
    std::int32_t side;    ///< side index
    std::int32_t health;  ///< 0: the type's maxhealth
    std::int32_t facing;  ///< direction code 0..7
    std::string name;     ///< empty: unnamed
    int line;             ///< line of the unit's section header
};

struct MissionArea
{
    std::string name;  ///< what objectives call it
    std::int32_t x;    ///< left column
    std::int32_t y;    ///< top row
    std::int32_t w;    ///< width in tiles, at least 1
    std::int32_t h;    ///< height in tiles, at least 1
    bool Contains(int tileX, int tileY) const
    {
        return tileX >= x && tileY >= y && std::int64_t(tileX) < std::int64_t(x) + w &&
               std::int64_t(tileY) < std::int64_t(y) + h;
    }
};

enum class ObjectiveKind
{
    destroy,  ///< no unit of a computer side alive
    reach,    ///< a player unit inside the area
    survive,  ///< still playing at the given turn
    keep,     ///< the named unit alive; its death is defeat
};

struct MissionObjective
{
    ObjectiveKind kind;
    std::string text;      ///< the line shown during play
    std::int32_t area;     ///< reach: index into areas
    std::int32_t turns;    ///< survive: the turn to reach
    std::int32_t unit;     ///< keep: index into units
    int line;              ///< line of the objective's section header
};

struct MissionFile
{
    std::string title;
    std::vector<std::string> briefing;  ///< its lines; empty: no briefing screen
    std::uint32_t seed = 0;             ///< the computer player's generator seed
    std::int32_t timelimit = 0;         ///< turns; 0: none
    Difficulty difficulty = Difficulty::normal;  ///< how hard the computer plays
    std::vector<MissionSide> sides;
    std::vector<MissionUnit> units;
    std::vector<MissionArea> areas;
    std::vector<MissionObjective> objectives;
};

/// One problem of a mission file, on a 1-based line (0: the file as a whole).
struct MissionError
{
    int line;
    std::string message;
};

/// Reads a whole mission from text. Every problem found is added to errors;
/// the mission is usable only when errors stayed empty.
void ReadMission(const std::string& text, MissionFile& mission, std::vector<MissionError>& errors);

/// Reads the mission file at fileName; false (with errors) when it cannot
/// be opened or holds an error.
bool LoadMission(const char* fileName, MissionFile& mission, std::vector<MissionError>& errors);

/// "file:line: error: message", the compiler's form the tools print.
std::string FormatMissionError(const std::string& fileName, const MissionError& error);

/// The objective's text as shown: its own, or the default of its kind.
std::string ObjectiveText(const MissionFile& mission, const MissionObjective& objective);
