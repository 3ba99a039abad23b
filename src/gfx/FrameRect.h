// The rectangle of one frame or glyph inside a sheet: the layout of
// SDL_Rect (x, y signed 16-bit; w, h unsigned 16-bit), so it can be handed
// to SDL's blits as it is.
#pragma once

#include <SDL.h>

using FrameRect = SDL_Rect;
