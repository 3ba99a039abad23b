// The button family: drawing the pressed look, handing presses and releases
// to the actions, and the actions of the game's buttons.
#include "ui/Buttons.h"

#include <cstdlib>

#include "ui/GameGlobals.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "world/World.h"

namespace {

// Frames of a button image: the released look, then the pressed look.
constexpr int kReleasedFrame = 0;
constexpr int kPressedFrame = 1;

void SetMenuVisible(bool visible)
{
    if (!g_root) return;
    if (CWindow* menu = g_root->FindByName("menu")) menu->visible = visible;
}

}  // namespace

CButton::CButton(SDL_Surface* target) : CWindow(target), pressed(false) {}

void CButton::Draw()
{
    if (!visible) return;
    appearance.SetFrame(pressed ? kPressedFrame : kReleasedFrame);
    appearance.Blit(target, GetAbsX(), GetAbsY(), false, false);
}

void CButton::OnMouse(int mx, int my, const SDL_MouseButtonEvent* event)
{
    if (!visible || !event) return;
    // Same accepted area as every window: the left column and top row are out.
    if (mx <= 0 || mx >= w || my <= 0 || my >= h) return;
    // Any mouse button counts, and a release counts wherever the press was.
    if (event->type == SDL_MOUSEBUTTONDOWN) {
        pressed = true;
        Draw();
        if (g_world) g_world->ReportButton(name);
        OnPress();
    } else {
        pressed = false;
        Draw();
        OnRelease();
    }
}

void CButton::OnPress() {}

void CButton::OnRelease() {}

void CButton::Click()
{
    OnRelease();
}

void ShowMenu()
{
    SetMenuVisible(true);
    if (!g_input) return;
    if (g_world) SetSelection(*g_world, *g_input, {});
    g_input->selectedUnit = -1;
}

void CShowMenuButton::OnPress()
{
    ShowMenu();
}

void CCancelButton::OnRelease()
{
    SetMenuVisible(false);
}

void CExitButton::OnRelease()
{
    std::exit(0);
}

COrderButton::COrderButton(SDL_Surface* target, int orderCode) : CButton(target), orderCode(orderCode) {}

void COrderButton::OnRelease()
{
    // The order waits for a playfield click, so no selection is needed yet.
    if (g_input) g_input->pendingOrder = orderCode;
}

CCommandButton::CCommandButton(SDL_Surface* target, int orderCode) : CButton(target), orderCode(orderCode) {}

void CCommandButton::OnRelease()
{
    if (!g_input || g_input->selectedUnit < 0 || !g_world) return;
    OrderSelection(*g_world, *g_input, orderCode, 0, 0);
}

CSpawnButton::CSpawnButton(SDL_Surface* target, int spawnType, int spawnX, int spawnY)
    : CButton(target), spawnType(spawnType), spawnX(spawnX), spawnY(spawnY)
{
}

void CSpawnButton::OnRelease()
{
    // The new unit is not selected; a failed spawn simply shows nothing.
    if (g_input) g_input->SpawnUnit(spawnType, spawnX, spawnY);
}
