// CWindow::Load of every window of the game screen from an arbitrary window
// definition file. The windows are made as the screen builder makes them,
// in the same tree, with buttons where the screen has buttons; each is
// loaded from the input (its palette bitmaps come from the default data),
// then the tree is drawn and given presses and releases at its corners and
// centres, as the game would.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/Window.h"

namespace {

constexpr const char* kWindowFile = "fuzz_windows.dat";

/// The windows of the game screen, in the order the screen builder makes
/// them, with their parents. Buttons get a plain button: the actions behind
/// them need a world, and they load and draw like any button.
struct ScreenWindow
{
    const char* name;
    int parent;  ///< index of the parent in the table; -1 for the root
    bool button;
};

const ScreenWindow kScreen[] = {
    {"root", -1, false},        {"playfield", 0, false},  {"statuspanel", 0, false}, {"minimap", 2, false},
    {"unitinfo", 2, false},     {"btnshowmenu", 2, true}, {"btnattack", 2, true},    {"btnmove", 2, true},
    {"btnstop", 2, true},       {"btnnewboat", 2, true},  {"btnnewtank", 2, true},   {"menu", 0, false},
    {"btncancel", 11, true},    {"btnexit", 11, true},
};

void Mouse(CWindow& root, int x, int y, bool press)
{
    SDL_MouseButtonEvent event{};
    event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button = SDL_BUTTON_LEFT;
    event.state = press ? SDL_PRESSED : SDL_RELEASED;
    event.x = Uint16(x);
    event.y = Uint16(y);
    root.OnMouse(x, y, &event);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    StartVideo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFile(kWindowFile, data, size);
    std::vector<CWindow*> windows;
    for (const ScreenWindow& row : kScreen) {
        CWindow* window = row.button ? new CButton(g_screen) : new CWindow(g_screen);
        window->Load(kWindowFile, row.name);
        Require(window->parent == nullptr, "Load clears the parent link");
        if (row.parent >= 0) windows[std::size_t(row.parent)]->AddChild(window);
        windows.push_back(window);
    }
    CWindow& root = *windows.front();
    root.DrawTree();
    for (const CWindow* window : windows) {
        const int x = window->GetAbsX();
        const int y = window->GetAbsY();
        for (const auto& [px, py] : {std::pair{x, y}, std::pair{x + window->w / 2, y + window->h / 2},
                                     std::pair{x + window->w - 1, y + window->h - 1}}) {
            Mouse(root, px, py, true);
            Mouse(root, px, py, false);
        }
    }
    root.DrawTree();
    for (const ScreenWindow& row : kScreen) root.FindByName(row.name);
    for (CWindow* window : windows) delete window;
    return 0;
}
