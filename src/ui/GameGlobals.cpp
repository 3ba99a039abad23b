// The process-wide pointers.
#include "ui/GameGlobals.h"

// Defines the shared pointers, all null until start-up code assigns them.
SDL_Surface* g_screen = nullptr;
CWindow* g_root = nullptr;
CWorld* g_world = nullptr;
CFont* g_font = nullptr;
CInputState* g_input = nullptr;
