// The game state invariants and the poisoning of free unit slots.
#include "robustness/GameInvariants.h"

#include <algorithm>

#include "gfx/TileMap.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "ui/UnitInfoPanel.h"
#include "ui/Window.h"
#include "units/Directions.h"
#include "world/World.h"

namespace {

// Values that no live unit ever holds.
constexpr int kPoisonNumber = -424242;
// 1 << 29 is 536,870,912, far outside a map, yet stepping to a neighbouring tile or adding two
// such values still fits a 32-bit int.
constexpr int kPoisonTile = 1 << 29;
// A float holds 1.0e9 exactly, so IsPoisoned can compare the offsets with == and not report
// rounding as a change.
constexpr float kPoisonOffset = 1.0e9f;
constexpr int kPoisonOrder = 1;          // a move: an update of the slot would act on it
constexpr std::int8_t kPoisonCode = 99;  // no direction has this code

// The range test runs before the table is read, so an index taken from a cell, a group or the
// panel may be anything, including -1 or a poison value. A negative typeIndex marks the slot as
// free.
bool IsLive(const CWorld& world, int index)
{
    return index >= 0 && std::size_t(index) < world.units.size() &&
           world.units[std::size_t(index)].typeIndex >= 0;
}

std::string Slot(int index)
{
    return "unit " + std::to_string(index);
}

std::string Tile(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Checks the table from the unit's side: the tile a live unit claims must name it back as
// occupant. CheckCells goes the other way, and only both together prove that map and table agree.
// The world must have a tile map, since the pointer is followed without a test.
void CheckUnits(const CWorld& world, const CInputState* input, std::vector<std::string>& faults)
{
    const CTileMap& map = *world.tileMap;
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        const CUnit& unit = world.units[i];
        // Free slots may carry the values PoisonRecord wrote, which would fail nearly every test
        // below.
        if (unit.typeIndex < 0) continue;
        const int slot = int(i);
        if (unit.index != slot) {
            faults.push_back(Slot(slot) + " holds index " + std::to_string(unit.index));
        }
        if (!world.GetType(unit.typeIndex)) {
            faults.push_back(Slot(slot) + " has type " + std::to_string(unit.typeIndex) +
                             ", which is not loaded");
        }
        // A cell has room for one occupant, so this also catches two units on one tile: if units 3
        // and 7 both claim (5, 5) and the cell names 7, unit 3 is reported.
        const MapCell* cell = map.CellAt(unit.tileX, unit.tileY);
        if (!cell) {
            faults.push_back(Slot(slot) + " stands off the map at " + Tile(unit.tileX, unit.tileY));
        } else if (cell->occupant != slot) {
            faults.push_back(Slot(slot) + " stands on " + Tile(unit.tileX, unit.tileY) +
                             ", whose occupant is " + std::to_string(cell->occupant));
        }
        // Both ends are allowed: a route of 4 steps accepts positions -1 to 4, and 5 is a fault.
        // The size is cast to int because comparing -1 with an unsigned size would turn it into a
        // huge number.
        if (unit.pathPos < -1 || unit.pathPos > int(unit.path.size())) {
            faults.push_back(Slot(slot) + " has route position " + std::to_string(unit.pathPos) +
                             " on a route of " + std::to_string(unit.path.size()));
        }
        // Stops at the first bad code, so a ruined route adds one line for the unit and not one
        // for each step.
        for (std::int8_t code : unit.path) {
            if (code < 0 || code >= kNoStep) {
                faults.push_back(Slot(slot) + " has step code " + std::to_string(code) + " in its route");
                break;
            }
        }
        // Codes run from 0 up to but not including kNoStep, so a unit must face a real direction
        // even while it has no step to take.
        if (unit.direction < 0 || unit.direction >= kNoStep) {
            faults.push_back(Slot(slot) + " faces " + std::to_string(unit.direction));
        }
        // Without an input state the list is empty, and a unit still marked as selected is then a
        // fault.
        const std::vector<int> chosen = input ? SelectedUnits(*input) : std::vector<int>{};
        const bool selected = std::find(chosen.begin(), chosen.end(), slot) != chosen.end();
        if (unit.selected != selected) {
            faults.push_back(Slot(slot) + (unit.selected ? " is marked selected but is not the selection"
                                                         : " is the selection but not marked selected"));
        }
    }
}

// Finds what CheckUnits cannot see: a cell that still names a unit after it left or was removed.
// If unit 3 stands on (5, 5) and (4, 5) names it too, the unit's own check passes and the fault
// shows only here.
void CheckCells(const CWorld& world, std::vector<std::string>& faults)
{
    const CTileMap& map = *world.tileMap;
    if (!map.cells) return;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            // The loops stay within width and height, so the result of CellAt is used without the
            // null test that CheckUnits needs for a unit's own coordinates.
            const int occupant = map.CellAt(x, y)->occupant;
            if (occupant == -1) continue;
            if (!IsLive(world, occupant)) {
                faults.push_back("cell " + Tile(x, y) + " names " + Slot(occupant) +
                                 ", which is not a live unit");
                // The index may lie outside the table, so the unit must not be looked up below.
                continue;
            }
            const CUnit& unit = world.units[std::size_t(occupant)];
            if (unit.tileX != x || unit.tileY != y) {
                faults.push_back("cell " + Tile(x, y) + " names " + Slot(occupant) + ", which stands on " +
                                 Tile(unit.tileX, unit.tileY));
            }
        }
    }
}

// Counts how often each slot is stacked, then compares the counts with the table. A slot missing
// from the stack could not be handed out from it again, and one stacked twice could be given to
// two units.
void CheckFreeSlots(const CWorld& world, std::vector<std::string>& faults)
{
    std::vector<int> stacked(world.units.size(), 0);
    for (int index : world.freeSlots) {
        if (index < 0 || std::size_t(index) >= world.units.size()) {
            faults.push_back("the free-slot stack holds " + std::to_string(index) + ", outside the table");
            // An index outside the table would also be outside the counters.
            continue;
        }
        if (IsLive(world, index)) faults.push_back("the free-slot stack holds live " + Slot(index));
        // Testing for exactly 2 reports a duplicate once, even if the slot is stacked three or
        // more times.
        if (++stacked[std::size_t(index)] == 2) {
            faults.push_back("the free-slot stack holds " + std::to_string(index) + " more than once");
        }
    }
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        if (world.units[i].typeIndex < 0 && stacked[i] == 0) {
            faults.push_back("free " + Slot(int(i)) + " is not on the free-slot stack");
        }
    }
}

void CheckReferences(const CWorld& world, const CInputState* input, CWindow* root,
                     std::vector<std::string>& faults)
{
    if (input) {
        for (const int index : SelectedUnits(*input)) {
            if (!IsLive(world, index)) faults.push_back("the selection names " + Slot(index) + ", which is not a live unit");
        }
        // Groups are stored from 0 but reported from 1, so groups[0] appears as group 1.
        for (std::size_t group = 0; group < input->groups.size(); ++group) {
            for (const int index : input->groups[group]) {
                if (!IsLive(world, index)) {
                    faults.push_back("group " + std::to_string(group + 1) + " names " + Slot(index) +
                                     ", which is not a live unit");
                }
            }
        }
    }
    // The panel check is skipped without a root, without a window of this name, or when that
    // window is of another type: the cast gives null in the last two cases. A shownUnit of -1
    // means that no unit is shown.
    auto* panel = root ? dynamic_cast<CUnitInfoPanel*>(root->FindByName("unitinfo")) : nullptr;
    if (panel && panel->shownUnit != -1 && !IsLive(world, panel->shownUnit)) {
        faults.push_back("the unit info panel shows " + Slot(panel->shownUnit) +
                         ", which is not a live unit");
    }
}

void CheckScroll(const CWorld& world, std::vector<std::string>& faults)
{
    const CTileMap& map = *world.tileMap;
    // A map smaller than the view never scrolls and stays at (0, 0).
    const bool xInside = map.scrollX == 0 || (map.scrollX > 0 && map.scrollX + map.viewColumns <= map.width);
    // With a height of 40 and 15 visible rows, scrollY may be 0 to 25, and 26 is a fault. A
    // negative value fails both halves of the test.
    const bool yInside = map.scrollY == 0 || (map.scrollY > 0 && map.scrollY + map.viewRows <= map.height);
    if (!xInside || !yInside) {
        faults.push_back("the view at " + Tile(map.scrollX, map.scrollY) + " leaves the map");
    }
}

}  // namespace

// The checks only read the state and do not depend on each other, so one broken rule may give
// several lines, for example one from the unit's side and one from the cell's.
std::vector<std::string> CheckGameInvariants(const CWorld& world, const CInputState* input, CWindow* root)
{
    std::vector<std::string> faults;
    CheckUnits(world, input, faults);
    CheckCells(world, faults);
    CheckFreeSlots(world, faults);
    CheckReferences(world, input, root, faults);
    CheckScroll(world, faults);
    return faults;
}

namespace {

// Leaves typeIndex alone, because that field is what marks the slot as free. Each field written
// here has its counterpart in IsPoisoned, and the two must change together: a field set only here
// could change unnoticed, and one tested only there would be reported without cause.
void PoisonRecord(CUnit& unit)
{
    unit.health = kPoisonNumber;
    unit.index = kPoisonNumber;
    unit.tileX = unit.tileY = kPoisonTile;
    unit.goalX = unit.goalY = kPoisonTile;
    unit.offsetX = unit.offsetY = kPoisonOffset;
    unit.order = kPoisonOrder;
    // Two steps with the position at 0 look like a route still to be walked, so code that follows
    // it reads 99 at once and does not take the route as finished.
    unit.path.assign(2, kPoisonCode);
    unit.blockedCells.assign(1, TileXY{kPoisonTile, kPoisonTile});
    unit.pathPos = 0;
    unit.direction = kPoisonCode;
    unit.targetUnit = kPoisonNumber;
    unit.selected = false;
    unit.world = nullptr;
}

bool IsPoisoned(const CUnit& unit)
{
    return unit.health == kPoisonNumber && unit.index == kPoisonNumber && unit.tileX == kPoisonTile &&
           unit.tileY == kPoisonTile && unit.goalX == kPoisonTile && unit.goalY == kPoisonTile &&
           unit.offsetX == kPoisonOffset && unit.offsetY == kPoisonOffset && unit.order == kPoisonOrder &&
           unit.path == std::vector<std::int8_t>(2, kPoisonCode) &&
           unit.blockedCells == std::vector<TileXY>(1, TileXY{kPoisonTile, kPoisonTile}) &&
           unit.pathPos == 0 && unit.direction == kPoisonCode && unit.targetUnit == kPoisonNumber &&
           !unit.selected && unit.world == nullptr;
}

}  // namespace

// Starts a new list and rewrites every free record, so a change that Check has reported once does
// not come up again after the next turn.
void CFreeSlotGuard::Poison(CWorld& world)
{
    poisoned.clear();
    for (std::size_t i = 0; i < world.units.size(); ++i) {
        CUnit& unit = world.units[i];
        if (unit.typeIndex >= 0) continue;
        PoisonRecord(unit);
        poisoned.push_back(int(i));
    }
}

// Drops only the list. The records keep their poisoned values until something overwrites them.
void CFreeSlotGuard::Forget()
{
    poisoned.clear();
}

std::vector<std::string> CFreeSlotGuard::Check(const CWorld& world) const
{
    std::vector<std::string> faults;
    for (int index : poisoned) {
        // A shorter table is reported and the slot skipped, since its record no longer exists to
        // compare.
        if (std::size_t(index) >= world.units.size()) {
            faults.push_back("the unit table shrank below free " + Slot(index));
            continue;
        }
        const CUnit& unit = world.units[std::size_t(index)];
        if (unit.typeIndex >= 0) continue;  // reused by a spawn: a new unit
        // Free slots elsewhere are those below 0, but here the value must be exactly -1: a
        // typeIndex of -2 counts as a change to the record.
        if (unit.typeIndex != -1 || !IsPoisoned(unit)) {
            faults.push_back("free " + Slot(index) + " was used as a unit: its record changed");
        }
    }
    return faults;
}
