// A mission as Tiled holds it: the mission's keys as map properties, its
// placed units as tile objects of the unit tileset in the object layer
// "units", its areas as rectangles in the object layer "areas". The export
// makes that of a mission file; the import makes a mission file of it and
// reads it back with the game's mission reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/GameMap.h"
#include "map/TiledMap.h"
#include "map/TileSheet.h"
#include "mission/MissionFile.h"

class CWorld;

/// The object layers of a mission.
inline constexpr const char* kUnitLayerName = "units";
inline constexpr const char* kAreaLayerName = "areas";
/// The map property that keeps the map file's title line when it is not
/// the mission's title (which is the property "title").
inline constexpr const char* kMapTitleProperty = "maptitle";

/// How a mission key's value stands in the mission file and in Tiled.
enum class MissionValue
{
    text,       ///< a quoted text; in Tiled the text itself
    lines,      ///< a quoted text whose '|' breaks lines; in Tiled a text of several lines
    integer,    ///< one integer
    list,       ///< a bracketed list; in Tiled its integers apart by blanks (or commas)
    listLines,  ///< a list repeated once per entry after its count KEYcount; in Tiled one list a line
};

struct MissionKey
{
    const char* key;     ///< the key in the mission file, the property's name after its section's
    MissionValue value;  ///< how its value stands
};

/// The keys of [mission], named alone in Tiled (the counts are derived).
inline constexpr MissionKey kMissionKeys[] = {
    {"title", MissionValue::text},       {"briefing", MissionValue::lines}, {"seed", MissionValue::integer},
    {"timelimit", MissionValue::integer}, {"difficulty", MissionValue::text},
};
/// The keys of [sideN], named "sideN.KEY" in Tiled.
inline constexpr MissionKey kSideKeys[] = {
    {"name", MissionValue::text},         {"colour", MissionValue::list}, {"reinforcements", MissionValue::list},
    {"production", MissionValue::listLines}, {"guard", MissionValue::list}, {"wave", MissionValue::list},
    {"pace", MissionValue::list},         {"guards", MissionValue::integer},
};
/// The keys of [objectiveN], named "objectiveN.KEY" in Tiled.
inline constexpr MissionKey kObjectiveKeys[] = {
    {"kind", MissionValue::text}, {"text", MissionValue::text},  {"area", MissionValue::text},
    {"unit", MissionValue::text}, {"turns", MissionValue::integer},
};

/// A mission in Tiled's terms.
struct TiledMission
{
    TiledProperties properties;                 ///< the map's properties, the title among them
    std::vector<TiledObjectLayer> objectLayers; ///< units, then areas
};

/// The mission read from missionFile (for its messages) as Tiled holds it
/// on a map whose file title is mapTitle, with cells of cellPixels and the
/// unit tileset from unitFirstGid. Throws CMapError for a unit whose type
/// world has not loaded, which Tiled could not show.
TiledMission ToTiledMission(const MissionFile& mission, const std::string& missionFile, const CWorld& world,
                            const std::string& mapTitle, std::uint32_t unitFirstGid, int cellPixels);

/// True when map holds a mission: it has an object layer named "units".
/// Throws CMapError for a map that is not one but has what only a mission
/// has (an object layer "areas", a map property of a mission other than
/// the title), which would otherwise be dropped unseen.
bool IsTiledMission(const TiledMap& map);

/// A mission imported from Tiled: the mission file and what the game's
/// reader read of it.
struct ImportedMission
{
    std::string text;      ///< the mission file
    MissionFile mission;   ///< as the game reads it
};

/// The mission of map (a mission by IsTiledMission), placed on game (the
/// map's cells, drawn from sheet, which become world's map) with world's
/// unit types. Throws CMapError naming the map file and the layer and
/// object, or the map property, for what the game cannot play: a unit that
/// is not a tile of the unit tileset, an unknown unit type, a unit off the
/// map, on a closed terrain or on another's tile, an area that is not a
/// rectangle or starts off the map, a property value the mission file
/// cannot hold, everything the mission reader refuses (an undeclared side,
/// an objective naming a missing area or unit, ...), and a production whose
/// spawn tile is closed to its type.
ImportedMission ToMissionFile(const TiledMap& map, const GameMap& game, const TileSheet& sheet, CWorld& world);
