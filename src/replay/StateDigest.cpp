// The state digest, field by field in a fixed order. What only decides the
// picture (frames, the info panel's texts, the view size the drawing works
// out) stays out, so that a replay that draws nothing reaches the same
// digest as the game that drew every frame.
#include "replay/StateDigest.h"

#include "defs/Digest.h"
#include "gfx/TileMap.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/Window.h"
#include "units/Unit.h"
#include "world/Rules.h"
#include "world/World.h"

namespace {

void AddUnit(CDigest& digest, const CUnit& unit)
{
    digest.AddI32(unit.health);
    digest.AddI32(unit.typeIndex);
    digest.AddI32(unit.index);
    digest.AddI32(unit.tileX);
    digest.AddI32(unit.tileY);
    digest.AddI32(unit.goalX);
    digest.AddI32(unit.goalY);
    digest.AddFloat(unit.offsetX);
    digest.AddFloat(unit.offsetY);
    digest.AddI32(unit.order);
    digest.AddU32(std::uint32_t(unit.path.size()));
    for (const std::int8_t code : unit.path) digest.AddI32(code);
    digest.AddU32(std::uint32_t(unit.blockedCells.size()));
    for (const TileXY& tile : unit.blockedCells) {
        digest.AddI32(tile.x);
        digest.AddI32(tile.y);
    }
    digest.AddI32(unit.pathPos);
    digest.AddI32(unit.direction);
    digest.AddI32(unit.targetUnit);
    digest.AddBool(unit.selected);
}

void AddWorld(CDigest& digest, const CWorld& world)
{
    digest.AddU32(std::uint32_t(world.units.size()));
    for (const CUnit& unit : world.units) AddUnit(digest, unit);
    digest.AddU32(std::uint32_t(world.freeSlots.size()));
    for (const int slot : world.freeSlots) digest.AddI32(slot);

    const CTileMap* map = world.tileMap;
    if (!map) return;
    digest.AddI32(map->scrollX);
    digest.AddI32(map->scrollY);
    digest.AddI32(map->width);
    digest.AddI32(map->height);
    if (!map->cells) return;
    // The occupants are the units' tiles again, unless a fault let the two
    // part; only occupied cells go in, which keeps the digest quick.
    const std::int64_t cells = std::int64_t(map->width) * map->height;
    for (std::int64_t i = 0; i < cells; ++i) {
        if (map->cells[i].occupant < 0) continue;
        digest.AddU32(std::uint32_t(i));
        digest.AddI32(map->cells[i].occupant);
    }
}

void AddUnitList(CDigest& digest, const std::vector<std::int32_t>& units)
{
    digest.AddU32(std::uint32_t(units.size()));
    for (const std::int32_t index : units) digest.AddI32(index);
}

void AddGroupControl(CDigest& digest, const CInputState& input, const CWorld* world)
{
    if (world) {
        digest.AddU32(std::uint32_t(world->groupMoves.size()));
        for (const GroupMove& move : world->groupMoves) {
            AddUnitList(digest, move.members);
            AddUnitList(digest, move.waited);
            digest.AddI32(move.goalX);
            digest.AddI32(move.goalY);
            digest.AddU32(std::uint32_t(move.queued.size()));
            for (const QueuedMember& queued : move.queued) {
                digest.AddI32(queued.unit);
                digest.AddI32(queued.goalX);
                digest.AddI32(queued.goalY);
            }
        }
    }
    AddUnitList(digest, input.alsoSelected);
    for (const std::vector<std::int32_t>& group : input.groups) AddUnitList(digest, group);
    digest.AddBool(input.shiftHeld);
    digest.AddBool(input.ctrlHeld);
    digest.AddI32(input.pressX);
    digest.AddI32(input.pressY);
}

/// The window and its descendants, parents first, in child order.
void AddWindows(CDigest& digest, const CWindow& window)
{
    digest.AddBool(window.visible);
    const auto* button = dynamic_cast<const CButton*>(&window);
    digest.AddBool(button && button->pressed);
    // A drag on the minimap decides where the next moves take the view; a
    // minimap from its top-left cell has none, and its digest stays as it was.
    const auto* minimap = dynamic_cast<const CMinimapPanel*>(&window);
    if (minimap && minimap->wholeMap) digest.AddBool(minimap->dragging);
    for (const CWindow* child : window.children) {
        if (child) AddWindows(digest, *child);
    }
}

}  // namespace

std::uint64_t StateDigest()
{
    CDigest digest;
    if (g_world) AddWorld(digest, *g_world);
    if (g_input) {
        digest.AddI32(g_input->selectedUnit);
        digest.AddI32(g_input->pendingOrder);
        digest.AddI32(g_input->scrollDx);
        digest.AddI32(g_input->scrollDy);
        // Group control's state goes in only where the data switches it on,
        // so that a game without it keeps the digests it always had.
        if (g_input->groupControl) AddGroupControl(digest, *g_input, g_world);
    }
    if (g_root) AddWindows(digest, *g_root);
    // The sandbox's rules add nothing, so its digests stay as they were.
    if (g_world) g_world->rules->AddToDigest(digest);
    return digest.Value();
}
