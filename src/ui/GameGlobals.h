// The process-wide pointers, each set once at start-up.
#pragma once

#include <SDL.h>

class CWindow;
class CWorld;
class CFont;
class CInputState;

extern SDL_Surface* g_screen;  ///< the display surface
extern CWindow* g_root;        ///< root of the window tree
extern CWorld* g_world;        ///< the one world
extern CFont* g_font;          ///< the one font
extern CInputState* g_input;   ///< input and selection state
