// The selection set, box selection, kept groups and orders to the whole
// selection.
#include "ui/GroupControl.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "defs/KeyedText.h"
#include "gfx/TileMap.h"
#include "ui/InputState.h"
#include "ui/Window.h"
#include "units/GroupMoves.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/Rules.h"
#include "world/World.h"

namespace {

constexpr char kComment = '#';

/// The acknowledgement of each order the player gives.
struct OrderAcknowledgement
{
    std::int32_t code;   ///< order code
    GameEventKind kind;  ///< what is told when a unit takes it
};
constexpr OrderAcknowledgement kAcknowledgements[] = {
    {ORDER_MOVE, GameEventKind::orderMove},
    {ORDER_ATTACK, GameEventKind::orderAttack},
    {ORDER_STOP, GameEventKind::orderStop},
};

/// Tells the world's listener of the player's order once, for the first
/// selected unit that took it; a refused order stays silent. Orders given
/// by anything but the player are not acknowledged.
void Acknowledge(CWorld& world, const std::vector<int>& units, int code)
{
    for (const int index : units) {
        const CUnit* unit = world.GetUnit(index);
        if (!unit || unit->order != code) continue;
        for (const OrderAcknowledgement& acknowledgement : kAcknowledgements) {
            if (acknowledgement.code == code) {
                world.Report(acknowledgement.kind, unit->typeIndex, unit->tileX, unit->tileY);
            }
        }
        return;
    }
}

std::vector<int> Sorted(std::vector<int> units)
{
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return units;
}

/// The scroll offset on one axis that puts centre in the middle of a view
/// of span tiles, kept within the map.
int CentredScroll(int centre, int span, int size)
{
    return std::clamp(centre - span / 2, 0, std::max(0, size - span));
}

void CentreView(CWorld& world, const std::vector<std::int32_t>& units)
{
    CTileMap* map = world.tileMap;
    if (!map || !map->window || map->frameWidth <= 0 || map->frameHeight <= 0) return;
    int left = map->width;
    int top = map->height;
    int right = -1;
    int bottom = -1;
    for (const int index : units) {
        const CUnit* unit = world.GetUnit(index);
        if (!unit) continue;
        left = std::min(left, int(unit->tileX));
        right = std::max(right, int(unit->tileX));
        top = std::min(top, int(unit->tileY));
        bottom = std::max(bottom, int(unit->tileY));
    }
    if (right < 0) return;
    map->scrollX = CentredScroll((left + right) / 2, map->window->w / map->frameWidth, map->width);
    map->scrollY = CentredScroll((top + bottom) / 2, map->window->h / map->frameHeight, map->height);
}

}  // namespace

bool ReadGroupControl(const char* windowFile)
{
    std::ifstream reader(windowFile);
    std::int32_t value = 0;
    return reader && FindSection(reader, "playfield", true, kComment) &&
           ReadInt(reader, kGroupControlKey, value, false, kComment) && value != 0;
}

bool IsPlayerUnit(const CUnit& unit)
{
    // Without sides every unit on the map is the player's.
    return unit.world && unit.world->rules->MayCommand(unit.index);
}

std::vector<int> SelectedUnits(const CInputState& input)
{
    std::vector<int> units;
    if (input.selectedUnit >= 0) units.push_back(input.selectedUnit);
    units.insert(units.end(), input.alsoSelected.begin(), input.alsoSelected.end());
    return units;
}

void SetSelection(CWorld& world, CInputState& input, std::vector<int> units)
{
    // A free slot is no unit to deselect; DeselectUnit refuses it.
    for (const int index : SelectedUnits(input)) world.DeselectUnit(index);
    std::erase_if(units, [&world](int index) {
        const CUnit* unit = world.GetUnit(index);
        return !unit || !IsPlayerUnit(*unit);
    });
    units = Sorted(std::move(units));
    input.selectedUnit = units.empty() ? -1 : units.front();
    input.alsoSelected.assign(units.begin() + (units.empty() ? 0 : 1), units.end());
    if (!units.empty()) world.SelectUnits(units);
}

void SelectTiles(CWorld& world, CInputState& input, int x0, int y0, int x1, int y1, bool toggle)
{
    const int left = std::min(x0, x1);
    const int right = std::max(x0, x1);
    const int top = std::min(y0, y1);
    const int bottom = std::max(y0, y1);
    std::vector<int> inside;
    for (const CUnit& unit : world.units) {
        if (unit.typeIndex < 0 || !IsPlayerUnit(unit)) continue;
        if (unit.tileX >= left && unit.tileX <= right && unit.tileY >= top && unit.tileY <= bottom) {
            inside.push_back(unit.index);
        }
    }
    std::vector<int> chosen = inside;
    if (toggle) {
        const std::vector<int> before = Sorted(SelectedUnits(input));
        chosen.clear();
        std::set_symmetric_difference(before.begin(), before.end(), inside.begin(), inside.end(),
                                      std::back_inserter(chosen));
    }
    SetSelection(world, input, std::move(chosen));
    input.pendingOrder = ORDER_NONE;
}

void StoreGroup(CInputState& input, int group)
{
    if (group < 0 || group >= kGroupCount) return;
    const std::vector<int> units = Sorted(SelectedUnits(input));
    input.groups[std::size_t(group)].assign(units.begin(), units.end());
}

void RecallGroup(CWorld& world, CInputState& input, int group)
{
    if (group < 0 || group >= kGroupCount) return;
    const std::vector<std::int32_t>& kept = input.groups[std::size_t(group)];
    if (kept.empty()) return;
    const std::vector<int> now = Sorted(SelectedUnits(input));
    if (std::equal(now.begin(), now.end(), kept.begin(), kept.end())) {
        CentreView(world, kept);
        return;
    }
    SetSelection(world, input, std::vector<int>(kept.begin(), kept.end()));
    input.pendingOrder = ORDER_NONE;
}

void OrderSelection(CWorld& world, CInputState& input, int code, int x, int y)
{
    std::vector<int> units = SelectedUnits(input);
    std::erase_if(units, [&world](int index) { return !world.GetUnit(index); });
    if (code == ORDER_MOVE) {
        StartGroupMove(world, units, x, y);
    } else {
        // A new order takes the units out of the group move they were part of.
        LeaveGroupMoves(world, units);
        for (const int index : units) world.GetUnit(index)->GiveOrder(code, x, y);
    }
    Acknowledge(world, units, code);
}

void ForgetUnit(CWorld& world, CInputState& input, int index)
{
    for (std::vector<std::int32_t>& group : input.groups) std::erase(group, index);
    std::vector<int> units = SelectedUnits(input);
    if (std::find(units.begin(), units.end(), index) == units.end()) return;
    std::erase(units, index);
    SetSelection(world, input, std::move(units));
}
