// Releasing what BuildScreen made, so that a test can build the game screen
// and leave the globals as it found them. The game itself never tears the
// screen down; only tests need this.
#pragma once

#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/Window.h"
#include "world/World.h"

/// Deletes the window tree from g_root down, the minimap it holds, the
/// world, the font and the input state, and clears their globals.
inline void ReleaseBuiltScreen()
{
    struct Tree
    {
        static void Release(CWindow* window)
        {
            for (CWindow* child : window->children) Release(child);
            delete window;
        }
    };
    if (g_root) {
        if (auto* panel = dynamic_cast<CMinimapPanel*>(g_root->FindByName("minimap"))) delete panel->minimap;
        Tree::Release(g_root);
    }
    delete g_world;
    delete g_font;
    delete g_input;
    g_root = nullptr;
    g_world = nullptr;
    g_font = nullptr;
    g_input = nullptr;
}
