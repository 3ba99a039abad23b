// The unit table: creating units into free or new slots, removing them, and
// telling live slots from free ones.
#include "gfx/TileMap.h"
#include "units/Unit.h"
#include "world/World.h"

int CWorld::SpawnUnit(int typeIndex, int x, int y)
{
    if (!GetType(typeIndex)) return -1;
    CUnit unit(this, typeIndex);
    if (!freeSlots.empty()) {
        const int slot = freeSlots.back();
        // The index goes in first: Place writes it into the cell, and the
        // cell is claimed before the record reaches the table.
        unit.index = slot;
        if (!unit.Place(x, y)) return -1;
        freeSlots.pop_back();
        units[std::size_t(slot)] = unit;
        Report(GameEventKind::unitCreated, typeIndex, x, y);
        return slot;
    }
    const int slot = int(units.size());
    unit.index = slot;
    if (!unit.Place(x, y)) return -1;
    units.push_back(unit);
    Report(GameEventKind::unitCreated, typeIndex, x, y);
    return slot;
}

bool CWorld::RemoveUnit(int index)
{
    if (!GetUnit(index)) return true;
    // The selection goes first, so that no free slot is ever the selected unit.
    DropSelection(index);
    // Nor a member of a group move, which a new unit in the slot is not.
    LeaveGroupMoves(*this, std::span<const int>(&index, 1));
    CUnit& unit = units[std::size_t(index)];
    unit.Leave();
    unit.typeIndex = -1;
    freeSlots.push_back(index);
    return true;
}

CUnit* CWorld::GetUnit(int index)
{
    if (index < 0 || std::size_t(index) >= units.size()) return nullptr;
    CUnit& unit = units[std::size_t(index)];
    return unit.typeIndex >= 0 ? &unit : nullptr;
}
