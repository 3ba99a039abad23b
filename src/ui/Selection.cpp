// The player's selection of a unit: the unit's flag, the info panel and the
// type's order buttons. Members of the world and the unit type, defined here
// because their work is a user-interface matter.
#include "defs/BoundedText.h"
#include "ui/GameGlobals.h"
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
    }
    return true;
}

void CWorld::DropSelection(int index)
{
    CUnit* unit = GetUnit(index);
    if (unit && unit->selected) DeselectUnit(index);
    if (g_input && g_input->selectedUnit == index) g_input->selectedUnit = -1;
}
