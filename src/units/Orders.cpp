// What a unit does with its orders, frame by frame: the dispatch, walking
// with its speed rule, waiting for and planning around blocking units, and
// the attack.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gfx/TileMap.h"
#include "units/Directions.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// The handlers of orders 1 to 7, indexed by code - 1. Calls through these
/// pointers stay virtual.
constexpr bool (CUnit::*kOrderHandlers[])() = {
    &CUnit::Move, &CUnit::Hold, &CUnit::Attack, &CUnit::Defend, &CUnit::Escort, &CUnit::Repair, &CUnit::Build,
};
constexpr int kHandledOrders = int(sizeof kOrderHandlers / sizeof kOrderHandlers[0]);

/// Offsets stay below one tile between frames, so from this speed on every
/// step, diagonal or not, is crossed in one frame, as at any higher speed.
constexpr int kFastestSpeed = 4 * kTileSize;

/// Whole pixels per frame on terrain of this factor: 1 / factor truncated
/// toward zero, capped where the cap changes nothing so that a tiny factor
/// stays within int's range. A factor above 1 gives 0: the unit keeps its
/// order but does not advance.
int SpeedFor(float factor)
{
    const double speed = 1.0 / double(factor);
    return speed >= double(kFastestSpeed) ? kFastestSpeed : int(speed);
}

}  // namespace

bool CUnit::Update()
{
    if (order < ORDER_MOVE || order > kHandledOrders) return true;
    return (this->*kOrderHandlers[order - ORDER_MOVE])();
}

void CUnit::GiveOrder(int code, int x, int y)
{
    order = code;
    goalX = -1;
    goalY = -1;
    const MapCell* cell = world->tileMap->CellAt(x, y);
    if (code == ORDER_MOVE) {
        pathPos = -1;
        path.clear();
        blockedCells.clear();
        const CUnitType* type = world->GetType(typeIndex);
        if (!cell || !type || type->TerrainFactor(cell->terrain) == kImpassable ||
            !FindPath(x, y, tileX, tileY)) {
            order = ORDER_NONE;
        }
    } else if (code == ORDER_ATTACK) {
        const CUnit* target = cell && cell->occupant >= 0 ? world->GetUnit(cell->occupant) : nullptr;
        if (!target) {
            order = ORDER_NONE;
            return;
        }
        targetUnit = target->index;
        pathPos = -1;
        path.clear();
        blockedCells.clear();
        // The route leads to where the target stands now, whatever the
        // terrain there.
        if (!FindPath(x, y, tileX, tileY)) order = ORDER_NONE;
    }
}

bool CUnit::Move()
{
    if (goalX == tileX && goalY == tileY) {
        pathPos = -1;
        path.clear();
        blockedCells.clear();
        order = ORDER_NONE;
        return true;
    }

    CTileMap* map = world->tileMap;
    if (!blockedCells.empty()) {
        const auto vacated = std::find_if(blockedCells.begin(), blockedCells.end(), [map](const TileXY& tile) {
            const MapCell* cell = map->CellAt(tile.x, tile.y);
            return cell && cell->occupant < 0;
        });
        if (vacated == blockedCells.end()) return true;
        blockedCells.erase(vacated);
        pathPos = -1;
        path.clear();
        // While tiles are still listed, this search avoids occupied tiles.
        if (!FindPath(goalX, goalY, tileX, tileY)) return false;
        blockedCells.clear();
        return true;
    }

    // No step under way and not at the goal: nothing to walk, so the order
    // ends here instead of reading past the route.
    if (pathPos < 0 || std::size_t(pathPos) >= path.size() || path[std::size_t(pathPos)] < 0 ||
        path[std::size_t(pathPos)] >= kNoStep) {
        pathPos = -1;
        path.clear();
        order = ORDER_NONE;
        return false;
    }

    direction = path[std::size_t(pathPos)];
    // Kept from before any re-plan: this frame's advance still goes toward
    // the tile that was next on the old route.
    const DirectionStep& step = kDirections[direction];
    if (!CheckStep(step.dx, step.dy)) {
        pathPos = -1;
        path.clear();
        if (!FindPath(goalX, goalY, tileX, tileY)) return false;
        blockedCells.clear();
    }

    const CUnitType* type = world->GetType(typeIndex);
    const MapCell* here = map->CellAt(tileX, tileY);
    const int speed = type && here ? SpeedFor(type->TerrainFactor(here->terrain)) : 0;
    offsetX = float(double(offsetX) + speed * double(step.ax));
    offsetY = float(double(offsetY) + speed * double(step.ay));
    if (std::fabs(offsetX) >= kTileSize || std::fabs(offsetY) >= kTileSize) {
        // The crossing frame's advance is discarded: the unit is drawn at 0
        // on its new tile.
        offsetX = 0.0f;
        offsetY = 0.0f;
        if (EnterCell(step.dx, step.dy)) ++pathPos;
    }
    return true;
}

bool CUnit::Attack()
{
    const CUnitType* type = world->GetType(typeIndex);
    const double range = type ? type->attackrange : 0.0;
    // A free target slot gives -1, which is always in range, so a dead
    // target ends the attack below without damage.
    if (!(DistanceTo(targetUnit) < range)) {
        Move();
        return true;
    }
    Strike(targetUnit);
    // One hit per attack order; the player gives the next one. With the
    // route emptied there is no step under way, so the step position says
    // so too rather than pointing past the end of an empty route.
    path.clear();
    pathPos = -1;
    order = ORDER_NONE;
    return true;
}

bool CUnit::Strike(int target)
{
    CUnit* struck = world->GetUnit(target);
    if (!struck) return false;
    world->Report(GameEventKind::shot, typeIndex, tileX, tileY);
    world->Report(GameEventKind::hit, struck->typeIndex, struck->tileX, struck->tileY);
    struck->health = std::int32_t(
        std::max<std::int64_t>(std::int64_t(struck->health) - kHitDamage, std::numeric_limits<std::int32_t>::min()));
    if (struck->health < 1) {
        world->Report(GameEventKind::unitDestroyed, struck->typeIndex, struck->tileX, struck->tileY);
        world->RemoveUnit(target);
    }
    return true;
}

bool CUnit::Hold() { return true; }
bool CUnit::Defend() { return true; }
bool CUnit::Escort() { return true; }
bool CUnit::Repair() { return true; }
bool CUnit::Build() { return true; }
