// The playfield: draws the map with the units over it, and turns mouse
// releases on it into selections, orders and deselection. With group
// control a left press starts what the release decides: near the press a
// click as always, further away a box.
#include "ui/Playfield.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/Rules.h"
#include "world/World.h"

namespace {

// The box's outline: one pixel wide, in white.
constexpr Uint8 kBoxLevel = 0xFF;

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

/// The map tile nearest to playfield pixel (x, y) among the whole tiles
/// shown: a box dragged past the view or the map ends at their edge.
/// False when no tile is shown.
bool NearestTile(const CTileMap& map, const CWindow& window, int x, int y, int& tileX, int& tileY)
{
    if (map.frameWidth <= 0 || map.frameHeight <= 0 || map.width <= 0 || map.height <= 0) return false;
    const int columns = window.w / map.frameWidth;
    const int rows = window.h / map.frameHeight;
    if (columns <= 0 || rows <= 0) return false;
    tileX = std::clamp(std::clamp(x / map.frameWidth, 0, columns - 1) + map.scrollX, 0, map.width - 1);
    tileY = std::clamp(std::clamp(y / map.frameHeight, 0, rows - 1) + map.scrollY, 0, map.height - 1);
    return true;
}

/// A white surface of w x h pixels in the format of target; null when
/// SDL cannot make one.
SDL_Surface* WhiteSurface(const SDL_Surface& target, int w, int h)
{
    const SDL_PixelFormat& format = *target.format;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format.BitsPerPixel, format.Rmask, format.Gmask,
                                                format.Bmask, format.Amask);
    if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, kBoxLevel, kBoxLevel, kBoxLevel));
    return surface;
}

/// Whether a release at (x, y) ends a left press far enough away to be a box.
bool IsDrag(const CInputState& input, int x, int y)
{
    return input.pressX >= 0 && (std::abs(x - input.pressX) > kDragPixels || std::abs(y - input.pressY) > kDragPixels);
}

/// Left release: select what stands on the tile while nothing is selected,
/// otherwise give the selected units the pending order on that tile. With
/// shift held (only group control tracks the key) a click on an own unit
/// adds it to the selection or takes it out instead.
void LeftClick(CWorld& world, CInputState& input, int tileX, int tileY)
{
    const MapCell* cell = world.tileMap->CellAt(tileX, tileY);
    const CUnit* clicked = cell && cell->occupant >= 0 ? world.GetUnit(cell->occupant) : nullptr;
    if (input.shiftHeld && clicked && IsPlayerUnit(*clicked)) {
        SelectTiles(world, input, tileX, tileY, tileX, tileY, true);
        return;
    }
    if (input.selectedUnit < 0) {
        if (!clicked) return;
        // Only the player's own units take orders.
        if (!world.rules->MayCommand(clicked->index)) return;
        input.selectedUnit = clicked->index;
        world.SelectUnit(input.selectedUnit);
        input.pendingOrder = ORDER_NONE;
        return;
    }
    // The pending order stays, so every further click gives it again.
    if (input.pendingOrder == ORDER_NONE) return;
    OrderSelection(world, input, input.pendingOrder, tileX, tileY);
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
    if (g_input && g_input->pressX >= 0) {
        // Pointer motion is not an event of the game, so the box follows
        // the pointer only in the picture and leaves the state alone.
        int pointerX = 0;
        int pointerY = 0;
        SDL_GetMouseState(&pointerX, &pointerY);
        DrawBox(pointerX - GetAbsX(), pointerY - GetAbsY());
    }
}

CPlayfield::~CPlayfield()
{
    if (boxRow) SDL_FreeSurface(boxRow);
    if (boxColumn) SDL_FreeSurface(boxColumn);
}

void CPlayfield::DrawBox(int pointerX, int pointerY)
{
    if (!g_input || !target || !IsDrag(*g_input, pointerX, pointerY) || w < 2 || h < 2) return;
    if (!boxRow) boxRow = WhiteSurface(*target, w, 1);
    if (!boxColumn) boxColumn = WhiteSurface(*target, 1, h);
    if (!boxRow || !boxColumn) return;
    const int x0 = std::clamp(std::min(pointerX, int(g_input->pressX)), 0, w - 1);
    const int x1 = std::clamp(std::max(pointerX, int(g_input->pressX)), 0, w - 1);
    const int y0 = std::clamp(std::min(pointerY, int(g_input->pressY)), 0, h - 1);
    const int y1 = std::clamp(std::max(pointerY, int(g_input->pressY)), 0, h - 1);
    auto edge = [this](SDL_Surface* source, int x, int y, int width, int height) {
        SDL_Rect part{0, 0, Uint16(width), Uint16(height)};
        SDL_Rect place{Sint16(GetAbsX() + x), Sint16(GetAbsY() + y), 0, 0};
        SDL_UpperBlit(source, &part, target, &place);
    };
    edge(boxRow, x0, y0, x1 - x0 + 1, 1);
    edge(boxRow, x0, y1, x1 - x0 + 1, 1);
    edge(boxColumn, x0, y0, 1, y1 - y0 + 1);
    edge(boxColumn, x1, y0, 1, y1 - y0 + 1);
}

void CPlayfield::OnMouse(int mx, int my, const SDL_MouseButtonEvent* event)
{
    if (!visible || !event) return;
    if (!g_world || !g_world->tileMap || !g_input) return;
    CInputState& input = *g_input;
    CTileMap& map = *g_world->tileMap;
    const bool inside = mx > 0 && mx < w && my > 0 && my < h;
    if (event->type != SDL_MOUSEBUTTONUP) {
        // Only releases act; a press on the map does nothing but mark where
        // a box would start.
        if (inside && input.groupControl && event->button == SDL_BUTTON_LEFT) {
            input.pressX = mx;
            input.pressY = my;
        }
        return;
    }
    // Every release ends the press; a box may end outside the playfield.
    const bool box = event->button == SDL_BUTTON_LEFT && IsDrag(input, mx, my);
    const int pressX = input.pressX;
    const int pressY = input.pressY;
    input.pressX = -1;
    input.pressY = -1;
    if (box) {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        if (NearestTile(map, *this, pressX, pressY, x0, y0) && NearestTile(map, *this, mx, my, x1, y1)) {
            SelectTiles(*g_world, input, x0, y0, x1, y1, input.shiftHeld);
        }
        return;
    }
    if (!inside) return;
    if (event->button == SDL_BUTTON_LEFT) {
        int tileX = 0;
        int tileY = 0;
        if (TileAt(map, *this, mx, my, tileX, tileY)) LeftClick(*g_world, input, tileX, tileY);
    } else if (event->button == SDL_BUTTON_RIGHT) {
        // Deselection names no tile, so it works anywhere on the playfield.
        SetSelection(*g_world, input, {});
    }
}
