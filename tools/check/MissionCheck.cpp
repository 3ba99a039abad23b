// The placement checks, unit by unit in file order and then production by
// production, so that the first problem named is the first in the file.
#include "check/MissionCheck.h"

#include <map>
#include <utility>

#include "check/Checks.h"
#include "gfx/TileMap.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

std::string Tile(int x, int y)
{
    return "tile (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

/// The problem of putting a unit of type on (x, y), or "" when there is none.
std::string PlaceProblem(const CWorld& world, const MissionGround& ground, int type, int x, int y)
{
    const CUnitType* unitType = world.GetType(type);
    if (!unitType) return "unit type " + std::to_string(type) + " is not loaded (see data/world.dat)";
    if (x < 0 || y < 0 || x >= ground.width || y >= ground.height) {
        return Tile(x, y) + " lies off the " + std::to_string(ground.width) + " x " + std::to_string(ground.height) +
               " map";
    }
    const int terrain = ground.terrain(x, y);
    if (unitType->TerrainFactor(terrain) == kImpassable) {
        return Tile(x, y) + " has terrain class " + std::to_string(terrain) + ", closed to unit type " +
               std::to_string(type) + " (\"" + unitType->name + "\")";
    }
    return "";
}

}  // namespace

void CheckMissionPlaces(const MissionFile& mission, const CWorld& world, const MissionGround& ground,
                        const MissionReport& report, const MissionNamer& namer)
{
    std::map<std::pair<int, int>, int> standing;  // tile -> line of the unit on it
    for (const MissionUnit& unit : mission.units) {
        const std::string problem = PlaceProblem(world, ground, unit.type, unit.x, unit.y);
        if (!problem.empty()) {
            report(unit.line, "the unit cannot be placed: " + problem);
            continue;
        }
        const auto [at, placed] = standing.emplace(std::pair{unit.x, unit.y}, unit.line);
        if (!placed) report(unit.line, "the unit stands on " + Tile(unit.x, unit.y) + ", which " + namer(at->second) +
                                           " stands on already");
    }
    for (std::size_t side = 0; side < mission.sides.size(); ++side) {
        for (const MissionProduction& production : mission.sides[side].production) {
            const std::string problem = PlaceProblem(world, ground, production.type, production.x, production.y);
            if (!problem.empty()) {
                report(production.line, "side " + std::to_string(side) + "'s production cannot spawn: " + problem);
            }
        }
    }
}

void CheckMission(const CheckContext& context, const CWorld& world, const char* missionFile)
{
    const std::string name = context.Name(missionFile);
    context.findings.NoteFile(name);
    MissionFile mission;
    std::vector<MissionError> errors;
    if (!LoadMission(missionFile, mission, errors)) {
        for (const MissionError& error : errors) context.findings.Add(name, error.line, Severity::error, error.message);
        return;
    }
    const CTileMap& map = *world.tileMap;
    const MissionGround ground{map.width, map.height, [&map](int x, int y) {
        const MapCell* cell = map.CellAt(x, y);
        return cell ? cell->terrain : CTileMap::noTerrain;
    }};
    CheckMissionPlaces(
        mission, world, ground,
        [&](int line, const std::string& message) { context.findings.Add(name, line, Severity::error, message); },
        [](int line) { return "the unit of line " + std::to_string(line); });
}
