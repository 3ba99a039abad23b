// The player's selection of a unit or of several: the units' flags, the info
// panel and the order buttons. Members of the world and the unit type,
// defined here because their work is a user-interface matter.
#include "defs/BoundedText.h"
#include "ui/GameGlobals.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "ui/UnitInfoPanel.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

CUnitInfoPanel* FindInfoPanel()
{
    return g_root ? dynamic_cast<CUnitInfoPanel*>(g_root->FindByName("unitinfo")) : nullptr;
}

void SetActionButtonsVisible(const CUnitType& type, CWindow* root, bool visible)
{
    if (!root) return;
    for (int row = 0; row < kActionButtonCount; ++row) {
        if (type.actionbuttons[row] == 0) continue;
        // A row naming a window the screen does not have is skipped.
        if (CWindow* button = root->FindByName(kActionButtonNames[row])) button->visible = visible;
    }
}

}  // namespace

bool CUnitType::ShowActionButtons(CWindow* root)
{
    SetActionButtonsVisible(*this, root, true);
    return true;
}

bool CUnitType::HideActionButtons(CWindow* root)
{
    SetActionButtonsVisible(*this, root, false);
    return true;
}

bool CWorld::SelectUnit(int index)
{
    CUnit* unit = GetUnit(index);
    if (!unit) return false;
    CUnitType* type = GetType(unit->typeIndex);
    unit->selected = true;
    if (CUnitInfoPanel* panel = FindInfoPanel()) {
        panel->shownUnit = index;
        CopyText(panel->unitName, type ? type->name : "");
        FormatText(panel->healthText, "%i/%i", int(unit->health), type ? int(type->maxhealth) : 0);
        panel->countText[0] = '\0';
    }
    if (type) type->ShowActionButtons(g_root);
    Report(GameEventKind::unitSelected, unit->typeIndex, unit->tileX, unit->tileY);
    return true;
}

bool CWorld::DeselectUnit(int index)
{
    CUnit* unit = GetUnit(index);
    if (!unit) return false;
    unit->selected = false;
    if (CUnitType* type = GetType(unit->typeIndex)) type->HideActionButtons(g_root);
    if (CUnitInfoPanel* panel = FindInfoPanel()) {
        panel->shownUnit = -1;
        panel->unitName[0] = '\0';
        panel->healthText[0] = '\0';
        panel->countText[0] = '\0';
    }
    return true;
}

bool CWorld::SelectUnits(std::span<const int> indices)
{
    if (indices.empty() || !SelectUnit(indices.front())) return false;
    const CUnitType* first = GetType(GetUnit(indices.front())->typeIndex);
    int count = 1;
    bool shared[kActionButtonCount];
    for (int row = 0; row < kActionButtonCount; ++row) shared[row] = first && first->actionbuttons[row] != 0;
    for (const int index : indices.subspan(1)) {
        CUnit* unit = GetUnit(index);
        if (!unit) continue;
        unit->selected = true;
        ++count;
        const CUnitType* type = GetType(unit->typeIndex);
        for (int row = 0; row < kActionButtonCount; ++row) shared[row] = shared[row] && type && type->actionbuttons[row] != 0;
    }
    // The first unit's type showed its buttons; those another selected
    // type lacks go again, so that every button shown works for all.
    for (int row = 0; row < kActionButtonCount; ++row) {
        if (shared[row] || !first || first->actionbuttons[row] == 0 || !g_root) continue;
        if (CWindow* button = g_root->FindByName(kActionButtonNames[row])) button->visible = false;
    }
    if (count > 1) {
        if (CUnitInfoPanel* panel = FindInfoPanel()) FormatText(panel->countText, "%i units", count);
    }
    return true;
}

void CWorld::DropSelection(int index)
{
    CUnit* unit = GetUnit(index);
    if (unit && unit->selected) DeselectUnit(index);
    if (g_input) ForgetUnit(*this, *g_input, index);
}
