// A mission file's contents as Tiled map properties and objects: every
// value the reader gave, so that the import makes the same mission again.
#include <algorithm>
#include <string>

#include "map/MapError.h"
#include "map/MapImport.h"
#include "map/MissionTiled.h"
#include "map/UnitTileset.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// The names the mission file gives the difficulties and objective kinds,
/// in the order of their enumerations.
constexpr const char* kDifficultyNames[kDifficulties] = {"easy", "normal", "hard"};
// Indexed by the objective's kind as a number, so a new kind needs its name at the same position.
// The array's length is not tied to the enumeration as that of the difficulties is.
constexpr const char* kObjectiveKindNames[] = {"destroy", "reach", "survive", "keep"};

// Joins the values with single blanks, so 255, 128, 0 becomes "255 128 0" and an empty list an
// empty string. The cast gives std::to_string one type, whatever integers the list holds.
template <typename List>
std::string Blanked(const List& values)
{
    std::string text;
    for (const auto value : values) text += (text.empty() ? "" : " ") + std::to_string(std::int64_t(value));
    return text;
}

// Gives an empty name for an index outside the list. The sign is tested before the cast, which
// would turn -1 into a huge number.
template <typename Item>
std::string NameAt(const std::vector<Item>& items, std::int32_t index)
{
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)].name : "";
}

// Writes one side's values under keys that begin with its index, such as "side1.wave". The
// player's side gets name, colour and reinforcements and returns early; the others get production
// and behaviour instead.
void AddSide(TiledProperties& properties, std::size_t index, const MissionSide& side)
{
    const std::string prefix = "side" + std::to_string(index) + ".";
    properties[prefix + "name"] = side.name;
    properties[prefix + "colour"] = Blanked(side.colour);
    if (index == std::size_t(kPlayerSide)) {
        properties[prefix + "reinforcements"] = Blanked(side.reinforcements);
        return;
    }
    // One line for each production entry, its five numbers in the order x, y, type, every, cap: "4
    // 7 2 10 3" is type 2 at (4, 7), with every 10 and cap 3. The key is left out when there is no
    // entry.
    std::string production;
    for (const MissionProduction& line : side.production) {
        production += (production.empty() ? "" : "\n") +
                      Blanked(std::initializer_list<std::int32_t>{line.x, line.y, line.type, line.every, line.cap});
    }
    if (!production.empty()) properties[prefix + "production"] = production;
    const MissionBehaviour& behaviour = side.behaviour;
    // A guard centre below 0 is the reader's "the first spawn tile", which
    // the file says by leaving the key out.
    if (behaviour.guardX >= 0 && behaviour.guardY >= 0) {
        properties[prefix + "guard"] =
            Blanked(std::initializer_list<std::int32_t>{behaviour.guardX, behaviour.guardY, behaviour.guardRadius});
    }
    properties[prefix + "wave"] = Blanked(behaviour.wave);
    properties[prefix + "pace"] = Blanked(behaviour.pace);
    properties[prefix + "guards"] = std::to_string(behaviour.guards);
}

// Writes the kind and at most one key that belongs to it. Areas and units are referred to by name
// rather than by index, because Tiled's objects carry names and not their place in the mission's
// lists.
void AddObjective(TiledProperties& properties, std::size_t index, const MissionFile& mission)
{
    const MissionObjective& objective = mission.objectives[index];
    const std::string prefix = "objective" + std::to_string(index) + ".";
    properties[prefix + "kind"] = kObjectiveKindNames[int(objective.kind)];
    if (!objective.text.empty()) properties[prefix + "text"] = objective.text;
    switch (objective.kind) {
    case ObjectiveKind::destroy: break;
    case ObjectiveKind::reach: properties[prefix + "area"] = NameAt(mission.areas, objective.area); break;
    case ObjectiveKind::survive: properties[prefix + "turns"] = std::to_string(objective.turns); break;
    case ObjectiveKind::keep: properties[prefix + "unit"] = NameAt(mission.units, objective.unit); break;
    }
}

}  // namespace

// Turns the mission into map properties, then into one object layer of units and one of areas.
// Cell positions are multiplied by cellPixels, since Tiled places objects in pixels.
TiledMission ToTiledMission(const MissionFile& mission, const std::string& missionFile, const CWorld& world,
                            const std::string& mapTitle, std::uint32_t unitFirstGid, int cellPixels)
{
    TiledMission tiled;
    TiledProperties& properties = tiled.properties;
    properties[kTitleProperty] = mission.title;
    // Kept only when the two titles differ; ToGameMap falls back to the mission's title when this
    // key is absent.
    if (mapTitle != mission.title) properties[kMapTitleProperty] = mapTitle;
    std::string briefing;
    for (const std::string& line : mission.briefing) briefing += (briefing.empty() ? "" : "\n") + line;
    if (!mission.briefing.empty()) properties["briefing"] = briefing;
    // Printed as a signed 32-bit number, so a seed with all 32 bits set is written as -1.
    properties["seed"] = std::to_string(std::int32_t(mission.seed));
    properties["timelimit"] = std::to_string(mission.timelimit);
    properties["difficulty"] = kDifficultyNames[int(mission.difficulty)];
    for (std::size_t i = 0; i < mission.sides.size(); ++i) AddSide(properties, i, mission.sides[i]);
    for (std::size_t i = 0; i < mission.objectives.size(); ++i) AddObjective(properties, i, mission);

    // Shared by both layers, so that no two objects of the map have the same id: after three units
    // the first area gets 4.
    int nextId = 1;
    TiledObjectLayer units{kUnitLayerName, {}};
    for (const MissionUnit& unit : mission.units) {
        // The type is needed for its name, and a type that is not loaded stops the export here
        // with the unit's line in the mission file.
        const CUnitType* type = world.GetType(unit.type);
        if (!type) {
            throw CMapError(missionFile, "unit type " + std::to_string(unit.type) +
                                             " is not loaded, so Tiled could not show the unit", unit.line);
        }
        TiledObject object;
        object.id = nextId++;
        object.name = unit.name;
        object.type = type->name;
        // The unit tileset has a row for each type and a column for each facing. Were there 8
        // columns, type 3 with facing 2 would be 3 * 8 + 2 = 26 past unitFirstGid. A facing must
        // stay below the column count, or it would land in the next type's row.
        object.gid = unitFirstGid + std::uint32_t(unit.type * kUnitTileColumns + unit.facing);
        // A tile object stands on its bottom-left corner.
        object.x = double(unit.x) * cellPixels;
        // The bottom edge of the unit's cell, hence the extra row: with 32-pixel cells a unit at
        // (3, 5) stands at x 96, y 192.
        object.y = double(unit.y + 1) * cellPixels;
        object.width = object.height = cellPixels;
        object.properties["side"] = std::to_string(unit.side);
        if (unit.health != 0) object.properties["health"] = std::to_string(unit.health);
        units.objects.push_back(std::move(object));
    }
    TiledObjectLayer areas{kAreaLayerName, {}};
    for (const MissionArea& area : mission.areas) {
        TiledObject object;
        object.id = nextId++;
        object.name = area.name;
        object.x = double(area.x) * cellPixels;
        // An area is a plain rectangle without a gid, placed by its top-left corner, so no row is
        // added: with 32-pixel cells, row 5 is y 160.
        object.y = double(area.y) * cellPixels;
        object.width = double(area.w) * cellPixels;
        object.height = double(area.h) * cellPixels;
        areas.objects.push_back(std::move(object));
    }
    // Both layers are handed on even when empty: IsTiledMission tells a mission by the name of the
    // unit layer, not by its contents.
    tiled.objectLayers = {std::move(units), std::move(areas)};
    return tiled;
}

// Has three outcomes: true with a unit layer, false with no trace of a mission, and a throw when
// there are traces but no unit layer. The last keeps a mission whose unit layer was renamed or
// deleted from being imported as a bare map.
bool IsTiledMission(const TiledMap& map)
{
    std::string sign;
    for (const TiledObjectLayer& layer : map.objectLayers) {
        if (layer.name == kUnitLayerName) return true;
        // Only remembered, not thrown at once, since the unit layer may still follow.
        if (layer.name == kAreaLayerName) sign = "an object layer \"" + layer.name + "\"";
    }
    for (const auto& property : map.properties) {
        const std::string& name = property.first;
        // The title is a plain map's too.
        const bool missionKey = std::any_of(std::begin(kMissionKeys), std::end(kMissionKeys), [&name](const MissionKey& key) {
            return name == key.key && name != kTitleProperty;
        });
        // The dot is required, so "side1.name" counts as a mission's key while a modder's own
        // "sidewalk" does not.
        const bool sectionKey = (name.starts_with("side") || name.starts_with("objective")) && name.find('.') != std::string::npos;
        // Only the first sign is kept for the message, and an area layer found above goes before
        // any property.
        if (sign.empty() && (missionKey || sectionKey)) sign = "the map property \"" + name + "\"";
    }
    if (!sign.empty()) {
        throw CMapError(map.file, "the map has " + sign + " of a mission, but no object layer \"" +
                                      std::string(kUnitLayerName) + "\", which makes a map a mission (add one, empty if "
                                      "the mission places no unit)");
    }
    return false;
}
