// A small game state for the replay tests: a world of two units, an input
// state and a root window, lent to the globals the state digest reads.
#pragma once

#include "support/TestWorld.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/Window.h"
#include "units/Orders.h"

/// A world of two units, an input state and a root with a hidden menu and
/// a button, lent to the globals for one test.
class DigestGame
{
public:
    DigestGame() : test({"000000", "000000", "000000"}), root(nullptr), menu(nullptr), button(nullptr)
    {
        saved = {g_world, g_input, g_root};
        test.world.SpawnUnit(0, 1, 1);
        test.world.SpawnUnit(0, 4, 2);
        test.world.units[0].GiveOrder(ORDER_MOVE, 5, 0);
        menu.visible = false;
        root.AddChild(&menu);
        root.AddChild(&button);
        g_world = &test.world;
        g_input = &input;
        g_root = &root;
    }
    ~DigestGame()
    {
        g_world = saved.world;
        g_input = saved.input;
        g_root = saved.root;
    }
    DigestGame(const DigestGame&) = delete;
    DigestGame& operator=(const DigestGame&) = delete;

    TestWorld test;
    CInputState input;
    CWindow root;
    CWindow menu;
    CButton button;

private:
    struct
    {
        CWorld* world;
        CInputState* input;
        CWindow* root;
    } saved;
};
