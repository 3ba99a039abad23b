// The unit record: construction, tile occupancy, distance and drawing.
#include "units/Unit.h"

#include <cmath>
#include <cstdint>

#include "gfx/TileMap.h"
#include "ui/Window.h"
#include "units/Directions.h"
#include "units/Orders.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// The facing of a new unit: up.
constexpr int kInitialDirection = 5;

}  // namespace

CUnit::CUnit(CWorld* world, int typeIndex)
    : health(0),
      typeIndex(typeIndex),
      index(-1),
      tileX(-1),
      tileY(-1),
      goalX(-1),
      goalY(-1),
      offsetX(0.0f),
      offsetY(0.0f),
      order(ORDER_NONE),
      pathPos(-1),
      direction(kInitialDirection),
      targetUnit(-1),
      selected(false),
      world(world)
{
    // A type that is not loaded gives a unit with no health; the unit table
    // never builds such a unit into a slot.
    if (const CUnitType* type = world ? world->GetType(typeIndex) : nullptr) health = type->maxhealth;
}

bool CUnit::Place(int x, int y)
{
    MapCell* cell = world->tileMap->CellAt(x, y);
    if (!cell || cell->occupant != -1) return false;
    tileX = x;
    tileY = y;
    cell->occupant = index;
    return true;
}

bool CUnit::Leave()
{
    // Only the unit's own mark is cleared, so a stale record can never free
    // a tile that another unit stands on.
    MapCell* cell = world->tileMap->CellAt(tileX, tileY);
    if (cell && cell->occupant == index) cell->occupant = -1;
    return true;
}

bool CUnit::CheckStep(int dx, int dy)
{
    return CheckCell(tileX + dx, tileY + dy);
}

bool CUnit::CheckCell(int x, int y)
{
    const MapCell* cell = world->tileMap->CellAt(x, y);
    if (!cell) return false;
    if (cell->occupant < 0) return true;
    const TileXY tile{x, y};
    for (const TileXY& blocked : blockedCells) {
        if (blocked == tile) return false;
    }
    blockedCells.push_back(tile);
    return false;
}

bool CUnit::EnterCell(int dx, int dy)
{
    CTileMap* map = world->tileMap;
    MapCell* next = map->CellAt(tileX + dx, tileY + dy);
    if (!next || next->occupant >= 0) return false;
    next->occupant = index;
    if (MapCell* old = map->CellAt(tileX, tileY)) old->occupant = -1;
    tileX += dx;
    tileY += dy;
    return true;
}

double CUnit::DistanceTo(int unitIndex)
{
    const CUnit* other = world->GetUnit(unitIndex);
    if (!other) return -1.0;
    const std::int64_t dx = std::int64_t(other->tileX) - tileX;
    const std::int64_t dy = std::int64_t(other->tileY) - tileY;
    return std::sqrt(double(dx * dx + dy * dy));
}

bool CUnit::ScreenPosition(int& x, int& y) const
{
    const CTileMap* map = world->tileMap;
    const CWindow* window = map->window;
    if (!window) return false;
    const int column = tileX - map->scrollX;
    const int row = tileY - map->scrollY;
    if (column < 0 || column >= map->viewColumns || row < 0 || row >= map->viewRows) return false;

    // Movement leaves the offsets below one tile, so the conversion truncates
    // toward zero without leaving int's range.
    x = window->GetAbsX() + column * kTileSize + int(offsetX);
    y = window->GetAbsY() + row * kTileSize + int(offsetY);
    return true;
}

void CUnit::Draw()
{
    CWindow* window = world->tileMap->window;
    CUnitType* type = world->GetType(typeIndex);
    int x = 0;
    int y = 0;
    if (!window || !type || !ScreenPosition(x, y)) return;
    type->palette.SetFrame(direction);
    type->palette.Blit(window->target, x, y, true, false);
    if (selected) world->unitMarker.Blit(window->target, x, y, true, false);
}
