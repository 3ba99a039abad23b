// The unit type's terrain factors and the step cost that route planning
// pays: the unit type's rule, kept beside the search that applies it.
#include <cstdint>

#include "gfx/TileMap.h"
#include "units/StepCost.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

float CUnitType::TerrainFactor(int terrain) const
{
    if (terrain < 0 || terrain >= kTerrainClasses) return kImpassable;
    const float factor = terraincost[terrain];
    // Zero, negative and NaN factors would divide by zero or walk backwards.
    if (!(factor > 0.0f)) return kImpassable;
    return factor;
}

float CUnitType::StepCost(int fromX, int fromY, int toX, int toY, CUnit* unit)
{
    const CTileMap* map = unit->world->tileMap;
    const MapCell* from = map->CellAt(fromX, fromY);
    const MapCell* to = map->CellAt(toX, toY);
    if (!from || !to) return kImpassable;

    const std::int64_t dx = std::int64_t(fromX) - toX;
    const std::int64_t dy = std::int64_t(fromY) - toY;
    const std::int64_t squared = dx * dx + dy * dy;
    const float cost = TerrainStepCost(squared, TerrainFactor(from->terrain), TerrainFactor(to->terrain));
    if (unit->blockedCells.empty()) return cost;
    // The search runs from the goal, so the "from" tile is the one the unit
    // would step into when it walks this step.
    return unit->CheckCell(fromX, fromY) ? cost : kImpassable;
}
