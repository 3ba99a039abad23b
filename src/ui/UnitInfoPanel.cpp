// The unit info panel: the shown unit's type picture, its name and health,
// and the number of selected units.
#include "ui/UnitInfoPanel.h"

#include "gfx/Font.h"
#include "ui/GameGlobals.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {
// Where the two text lines start inside the panel.
constexpr int kTextLeft = 2;
constexpr int kTextTop = 98;
}  // namespace

CUnitInfoPanel::CUnitInfoPanel(SDL_Surface* target)
    : CWindow(target), shownUnit(-1), unitName{}, healthText{}, countText{}
{
}

void CUnitInfoPanel::Draw()
{
    const int left = GetAbsX();
    const int top = GetAbsY();
    CUnit* unit = (shownUnit >= 0 && g_world) ? g_world->GetUnit(shownUnit) : nullptr;
    CUnitType* type = unit ? g_world->GetType(unit->typeIndex) : nullptr;
    if (type) {
        type->infopal.Blit(target, left, top, false, false);
    } else {
        appearance.Blit(target, left, top, false, false);
    }
    if (!g_font) return;
    g_font->DrawText(target, left + kTextLeft, top + kTextTop, unitName);
    g_font->DrawText(target, left + kTextLeft, top + kTextTop + g_font->glyphHeight, healthText);
    g_font->DrawText(target, left + kTextLeft, top + kTextTop + 2 * g_font->glyphHeight, countText);
}
