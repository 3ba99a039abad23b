// Routing of SDL events: activation lines, mouse buttons down the window
// tree, and the key bindings.
#include "app/EventHandlers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/MainLoop.h"
#include "gfx/Font.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MissionScreen.h"
#include "ui/Window.h"

namespace {

// Where the F6 test text is drawn, and what it says.
constexpr int kTestTextX = 100;
constexpr int kTestTextY = 100;
constexpr const char* kTestText = "ABCDEFGHIJKabcdefghijk";

struct KeyBinding;
using KeyAction = void (*)(const KeyBinding& binding, const SDL_KeyboardEvent& key);

/// One key: what it does, with the button or scroll axis it acts on.
struct KeyBinding
{
    SDLKey symbol;                         ///< the key, whatever the modifiers
    KeyAction act;                         ///< run on key-down and on key-up
    const char* button;                    ///< shortcut keys: the button clicked
    std::int32_t CInputState::* axis;      ///< arrow keys: the scroll axis set
    std::int32_t direction;                ///< arrow keys: the value while held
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

void Redraw(const KeyBinding&, const SDL_KeyboardEvent&)
{
    RedrawScreen();
}

void DrawTestText(const KeyBinding&, const SDL_KeyboardEvent&)
{
    if (g_font) g_font->DrawText(g_screen, kTestTextX, kTestTextY, kTestText);
}

// Only the arrows look at the key's state. Every other binding acts on the
// key-down and again on the key-up of one keystroke, so "s" stops twice and
// F5 redraws twice: the game's keys are meant to answer that way, so do not
// add a key-down filter here.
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
};

}  // namespace

void OnActiveEvent(const SDL_Event* event)
{
    if (!event || !(event->active.state & SDL_APPACTIVE)) return;
    std::printf("%s", event->active.gain ? "App activated\n" : "App iconified\n");
}

void OnMouseButtonEvent(const SDL_Event* event)
{
    if (!event || !g_root || MissionTakesEvent(*event)) return;
    g_root->OnMouse(int(event->button.x), int(event->button.y), &event->button);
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
