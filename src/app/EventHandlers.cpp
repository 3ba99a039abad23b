// Routing of SDL events: activation lines, mouse buttons down the window
// tree, and the key bindings.
#include "app/EventHandlers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/MainLoop.h"
#include "audio/SoundSystem.h"
#include "gfx/Font.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/GroupControl.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/MissionScreen.h"
#include "ui/Window.h"
#include "world/World.h"

namespace {

// Where the F6 test text is drawn, and what it says.
constexpr int kTestTextX = 100;
constexpr int kTestTextY = 100;
constexpr const char* kTestText = "ABCDEFGHIJKabcdefghijk";

struct KeyBinding;
using KeyAction = void (*)(const KeyBinding& binding, const SDL_KeyboardEvent& key);

/// One key: what it does, with the button, scroll axis, group or modifier
/// it acts on.
struct KeyBinding
{
    SDLKey symbol;                         ///< the key, whatever the modifiers
    KeyAction act;                         ///< run on key-down and on key-up
    const char* button;                    ///< shortcut keys: the button clicked
    std::int32_t CInputState::* axis;      ///< arrow keys: the scroll axis set
    std::int32_t direction;                ///< arrow keys: the value while held; number keys: the group
    bool CInputState::* held = nullptr;    ///< shift and control: the flag kept while down
};

void ClickButton(const KeyBinding& binding, const SDL_KeyboardEvent&)
{
    if (!g_input || g_input->selectedUnit < 0 || !g_root) return;
    // Click runs the release action even for a hidden button, so a key can
    // give an order the selected unit's type shows no button for.
    if (auto* button = dynamic_cast<CButton*>(g_root->FindByName(binding.button))) button->Click();
}

void Quit(const KeyBinding&, const SDL_KeyboardEvent&)
{
    std::exit(0);
}

void Scroll(const KeyBinding& binding, const SDL_KeyboardEvent& key)
{
    // One value per axis: releasing either arrow of an axis stops it, even
    // while the opposite arrow is still held.
    if (g_input) g_input->*binding.axis = key.state == SDL_PRESSED ? binding.direction : 0;
}

// Group control follows shift and control from their own key events rather
// than from an event's modifier bits: those events are what a replay
// records, so a replayed click sees the same keys held.
void HoldModifier(const KeyBinding& binding, const SDL_KeyboardEvent& key)
{
    if (g_input && g_input->groupControl) g_input->*binding.held = key.state == SDL_PRESSED;
}

/// A number key on its way down: with control or shift (which browsers let
/// through where they keep control with a digit) it keeps the selection as
/// that group, alone it selects the group again.
void GroupKey(const KeyBinding& binding, const SDL_KeyboardEvent& key)
{
    if (!g_input || !g_input->groupControl || !g_world || key.state != SDL_PRESSED) return;
    if (g_input->ctrlHeld || g_input->shiftHeld) {
        StoreGroup(*g_input, binding.direction);
    } else {
        RecallGroup(*g_world, *g_input, binding.direction);
    }
}

void Redraw(const KeyBinding&, const SDL_KeyboardEvent&)
{
    RedrawScreen();
}

void ToggleSound(const KeyBinding&, const SDL_KeyboardEvent& key)
{
    // Unlike the game's other keys this one acts on the press alone: acting
    // on the release too would switch the sound back at once.
    if (key.state == SDL_PRESSED) ToggleGameSound();
}

void DrawTestText(const KeyBinding&, const SDL_KeyboardEvent&)
{
    if (g_font) g_font->DrawText(g_screen, kTestTextX, kTestTextY, kTestText);
}

// Only the arrows look at the key's state. Every other binding acts on the
// key-down and again on the key-up of one keystroke, so "s" stops twice and
// F5 redraws twice: the game's keys are meant to answer that way, so do not
// add a key-down filter here. The number keys of group control are new and
// act on the way down only, so that a press stores or recalls once.
const KeyBinding kKeyBindings[] = {
    {SDLK_a, ClickButton, "btnattack", nullptr, 0},
    {SDLK_m, ClickButton, "btnmove", nullptr, 0},
    {SDLK_s, ClickButton, "btnstop", nullptr, 0},
    {SDLK_q, Quit, nullptr, nullptr, 0},
    {SDLK_UP, Scroll, nullptr, &CInputState::scrollDy, -1},
    {SDLK_DOWN, Scroll, nullptr, &CInputState::scrollDy, +1},
    {SDLK_RIGHT, Scroll, nullptr, &CInputState::scrollDx, +1},
    {SDLK_LEFT, Scroll, nullptr, &CInputState::scrollDx, -1},
    {SDLK_F5, Redraw, nullptr, nullptr, 0},
    {SDLK_F6, DrawTestText, nullptr, nullptr, 0},
    {SDLK_1, GroupKey, nullptr, nullptr, 0},
    {SDLK_2, GroupKey, nullptr, nullptr, 1},
    {SDLK_3, GroupKey, nullptr, nullptr, 2},
    {SDLK_4, GroupKey, nullptr, nullptr, 3},
    {SDLK_5, GroupKey, nullptr, nullptr, 4},
    {SDLK_6, GroupKey, nullptr, nullptr, 5},
    {SDLK_7, GroupKey, nullptr, nullptr, 6},
    {SDLK_8, GroupKey, nullptr, nullptr, 7},
    {SDLK_9, GroupKey, nullptr, nullptr, 8},
    {SDLK_LSHIFT, HoldModifier, nullptr, nullptr, 0, &CInputState::shiftHeld},
    {SDLK_RSHIFT, HoldModifier, nullptr, nullptr, 0, &CInputState::shiftHeld},
    {SDLK_LCTRL, HoldModifier, nullptr, nullptr, 0, &CInputState::ctrlHeld},
    {SDLK_RCTRL, HoldModifier, nullptr, nullptr, 0, &CInputState::ctrlHeld},
    {kSoundKey, ToggleSound, nullptr, nullptr, 0},
};

/// The minimap panel while a drag begun on it is held; null otherwise.
CMinimapPanel* DraggedMinimap()
{
    auto* panel = g_root ? dynamic_cast<CMinimapPanel*>(g_root->FindByName("minimap")) : nullptr;
    return panel && panel->dragging ? panel : nullptr;
}

}  // namespace

void OnActiveEvent(const SDL_Event* event)
{
    if (!event || !(event->active.state & SDL_APPACTIVE)) return;
    std::printf("%s", event->active.gain ? "App activated\n" : "App iconified\n");
}

void OnMouseButtonEvent(const SDL_Event* event)
{
    if (!event || !g_root || MissionTakesEvent(*event)) return;
    // The left button's release that ends a drag on the minimap belongs to
    // the drag alone: over the playfield it would select or order.
    if (event->type == SDL_MOUSEBUTTONUP && event->button.button == SDL_BUTTON_LEFT) {
        if (CMinimapPanel* panel = DraggedMinimap()) {
            panel->DragTo(int(event->button.x), int(event->button.y), true);
            return;
        }
    }
    g_root->OnMouse(int(event->button.x), int(event->button.y), &event->button);
}

void OnMouseMotionEvent(const SDL_Event* event)
{
    if (!event) return;
    CMinimapPanel* panel = DraggedMinimap();
    if (!panel) return;
    // A release the game never saw (let go where the window does not keep
    // the mouse, as a page may not) ends the drag at the first move
    // without the button.
    const bool held = (event->motion.state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    panel->DragTo(int(event->motion.x), int(event->motion.y), !held);
    // While the mouse moves, nearly every turn takes a motion event, and a
    // turn that takes an event does not redraw: the drag draws its own
    // frame, so that the view follows the mouse as it goes.
    RedrawScreen();
}

void OnKeyEvent(const SDL_Event* event)
{
    if (!event || MissionTakesEvent(*event)) return;
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.symbol == event->key.keysym.sym) {
            binding.act(binding, event->key);
            return;
        }
    }
}
