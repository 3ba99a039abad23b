// The playfield: draws the map with the units over it, and turns mouse
// releases on it into selections, orders and deselection.
#include "ui/Playfield.h"

#include <cstddef>

#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/Rules.h"
#include "world/World.h"

namespace {

/// The map tile under playfield pixel (x, y). False for the strip beyond the
/// last whole tile, for a tile outside the map and for a map without tile
/// size: such a click addresses no tile.
bool TileAt(const CTileMap& map, const CWindow& window, int x, int y, int& tileX, int& tileY)
{
    if (map.frameWidth <= 0 || map.frameHeight <= 0) return false;
    const int column = x / map.frameWidth;
    const int row = y / map.frameHeight;
    if (column >= window.w / map.frameWidth || row >= window.h / map.frameHeight) return false;
    tileX = column + map.scrollX;
    tileY = row + map.scrollY;
    return map.Contains(tileX, tileY);
}

/// Left release: select what stands on the tile while nothing is selected,
/// otherwise give the selected unit the pending order on that tile.
void LeftClick(CWorld& world, CInputState& input, int tileX, int tileY)
{
    if (input.selectedUnit < 0) {
        const MapCell* cell = world.tileMap->CellAt(tileX, tileY);
        if (!cell || cell->occupant < 0 || !world.GetUnit(cell->occupant)) return;
        // Only the player's own units take orders.
        if (!world.rules->MayCommand(cell->occupant)) return;
        input.selectedUnit = cell->occupant;
        world.SelectUnit(input.selectedUnit);
        input.pendingOrder = ORDER_NONE;
        return;
    }
    // The pending order stays, so every further click gives it again.
    if (input.pendingOrder == ORDER_NONE) return;
    if (CUnit* unit = world.GetUnit(input.selectedUnit)) unit->GiveOrder(input.pendingOrder, tileX, tileY);
}

/// A small square of the side's colour in the unit's corner, so that friend
/// and foe are told apart at a glance; nothing where the rules mark no side.
void DrawSideMark(const CWorld& world, const CUnit& unit)
{
    constexpr Uint16 kMarkSize = 6;
    SideColour colour{};
    int x = 0;
    int y = 0;
    const CWindow* window = world.tileMap->window;
    if (!window || !window->target || !world.rules->MarkColour(unit.index, colour) || !unit.ScreenPosition(x, y)) {
        return;
    }
    SDL_Rect mark{Sint16(x + 1), Sint16(y + 1), kMarkSize, kMarkSize};
    SDL_FillRect(window->target, &mark, SDL_MapRGB(window->target->format, 0, 0, 0));
    mark = SDL_Rect{Sint16(x + 2), Sint16(y + 2), Uint16(kMarkSize - 2), Uint16(kMarkSize - 2)};
    SDL_FillRect(window->target, &mark, SDL_MapRGB(window->target->format, colour[0], colour[1], colour[2]));
}

}  // namespace

void CPlayfield::Draw()
{
    if (!g_world || !g_world->tileMap) return;
    g_world->tileMap->Draw();
    for (std::size_t index = 0; index < g_world->units.size(); ++index) {
        CUnit& unit = g_world->units[index];
        if (unit.typeIndex < 0) continue;
        unit.Draw();
        DrawSideMark(*g_world, unit);
    }
}

void CPlayfield::OnMouse(int mx, int my, const SDL_MouseButtonEvent* event)
{
    if (!visible || !event) return;
    if (mx <= 0 || mx >= w || my <= 0 || my >= h) return;
    if (!g_world || !g_world->tileMap || !g_input) return;
    // Only releases act; a press on the map does nothing.
    if (event->type != SDL_MOUSEBUTTONUP) return;
    if (event->button == SDL_BUTTON_LEFT) {
        int tileX = 0;
        int tileY = 0;
        if (TileAt(*g_world->tileMap, *this, mx, my, tileX, tileY)) LeftClick(*g_world, *g_input, tileX, tileY);
    } else if (event->button == SDL_BUTTON_RIGHT) {
        // Deselection names no tile, so it works anywhere on the playfield.
        if (g_input->selectedUnit >= 0) g_world->DeselectUnit(g_input->selectedUnit);
        g_input->selectedUnit = -1;
    }
}
