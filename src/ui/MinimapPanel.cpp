// The minimap panel. Without the wholemap key it draws its small-tile map
// from the top-left cell and ignores the mouse, its own image never shown.
// With it, a frame copies the map's picture, made once at start-up, and
// adds only the view's outline and a dot for every unit; a left press on
// the map, and the drag that follows it, move the playfield's view.
#include "ui/MinimapPanel.h"

#include <algorithm>
#include <fstream>

#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "units/Unit.h"
#include "world/Rules.h"
#include "world/World.h"

namespace {

constexpr SDL_Color kViewColour{255, 255, 255, 0};
constexpr SDL_Color kUnitColour{255, 224, 0, 0};
/// A dot is at least this many pixels wide, so that a unit on a map of
/// cells smaller than a pixel still shows.
constexpr int kMinDotPixels = 2;

/// Fills (x0..x1, y0..y1) of the target, cut to the picture.
void FillBox(SDL_Surface* target, const CMinimapImage& image, int ox, int oy, int x0, int y0, int x1, int y1,
             SDL_Color colour)
{
    x0 = std::max(x0, image.left);
    y0 = std::max(y0, image.top);
    x1 = std::min(x1, image.left + image.width);
    y1 = std::min(y1, image.top + image.height);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect box{Sint16(ox + x0), Sint16(oy + y0), Uint16(x1 - x0), Uint16(y1 - y0)};
    SDL_FillRect(target, &box, SDL_MapRGB(target->format, colour.r, colour.g, colour.b));
}

/// The outline of the cells the playfield shows.
void DrawView(SDL_Surface* target, const CMinimapImage& image, int ox, int oy, CTileMap& map)
{
    if (!map.MeasureView()) return;
    const std::int64_t first[2] = {std::max(0, map.scrollX), std::max(0, map.scrollY)};
    const std::int64_t last[2] = {std::min<std::int64_t>(std::int64_t(map.scrollX) + map.viewColumns, map.width),
                                  std::min<std::int64_t>(std::int64_t(map.scrollY) + map.viewRows, map.height)};
    if (last[0] <= first[0] || last[1] <= first[1]) return;
    const int x0 = image.PixelX(first[0]);
    const int y0 = image.PixelY(first[1]);
    const int x1 = std::max(x0 + 1, image.PixelX(last[0]));
    const int y1 = std::max(y0 + 1, image.PixelY(last[1]));
    FillBox(target, image, ox, oy, x0, y0, x1, y0 + 1, kViewColour);
    FillBox(target, image, ox, oy, x0, y1 - 1, x1, y1, kViewColour);
    FillBox(target, image, ox, oy, x0, y0, x0 + 1, y1, kViewColour);
    FillBox(target, image, ox, oy, x1 - 1, y0, x1, y1, kViewColour);
}

void DrawUnits(SDL_Surface* target, const CMinimapImage& image, int ox, int oy, CWorld& world)
{
    for (const CUnit& unit : world.units) {
        if (unit.typeIndex < 0) continue;
        const int x = image.PixelX(unit.tileX);
        const int y = image.PixelY(unit.tileY);
        const int size = std::max(kMinDotPixels, image.PixelX(std::int64_t(unit.tileX) + 1) - x);
        FillBox(target, image, ox, oy, x, y, x + size, y + size, MinimapDotColour(unit));
    }
}

}  // namespace

SDL_Color MinimapDotColour(const CUnit& unit)
{
    // A side's colour where the rules mark the unit with one.
    SideColour side{};
    if (unit.world && unit.world->rules->MarkColour(unit.index, side)) return SDL_Color{side[0], side[1], side[2], 0};
    return kUnitColour;
}

CMinimapPanel::CMinimapPanel(SDL_Surface* target)
    : CWindow(target), minimap(nullptr), wholeMap(false), dragging(false)
{
}

void CMinimapPanel::Draw()
{
    if (!visible || !minimap) return;
    if (!wholeMap) {
        minimap->Draw();
        return;
    }
    const int ox = GetAbsX();
    const int oy = GetAbsY();
    image.Blit(target, ox, oy);
    if (!g_world || !g_world->tileMap) return;
    DrawView(target, image, ox, oy, *g_world->tileMap);
    DrawUnits(target, image, ox, oy, *g_world);
}

void CMinimapPanel::OnMouse(int mx, int my, const SDL_MouseButtonEvent* event)
{
    if (!wholeMap || !visible || !event) return;
    // The left column and the top row do not count as inside, as for
    // every window.
    if (mx <= 0 || mx >= w || my <= 0 || my >= h) return;
    if (event->type != SDL_MOUSEBUTTONDOWN || event->button != SDL_BUTTON_LEFT || !image.Covers(mx, my)) return;
    dragging = true;
    // The mouse's moves matter only while a drag is held; the rest of the
    // time they would take turns from the game for nothing.
    SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    DragTo(GetAbsX() + mx, GetAbsY() + my, false);
}

bool CMinimapPanel::Load(const char* fileName, const char* sectionName)
{
    wholeMap = false;
    if (!CWindow::Load(fileName, sectionName)) return false;
    std::ifstream reader(fileName);
    std::int32_t value = 0;
    wholeMap = ReadSectionInt(reader, sectionName, kWholeMapKey, value) && value != 0;
    return true;
}

void CMinimapPanel::SetMinimap(CTileMap* map)
{
    minimap = map;
    // The playfield's own cells, in the minimap's tiles: a second copy of
    // a large map would cost the start-up its reading again.
    if (wholeMap && map && g_world && g_world->tileMap) image.Build(*g_world->tileMap, *map, w, h);
}

void CMinimapPanel::DragTo(int screenX, int screenY, bool released)
{
    if (!dragging) return;
    if (g_world && g_world->tileMap) {
        g_world->tileMap->CentreView(image.ColumnAt(screenX - GetAbsX()), image.RowAt(screenY - GetAbsY()));
    }
    if (!released) return;
    dragging = false;
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}
