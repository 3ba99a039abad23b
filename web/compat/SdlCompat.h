// Force-included into every game source of the browser build, and only
// there: the game's SDL 1.2 calls that emscripten's SDL lacks or does
// differently go to WebSdl.cpp and WebScreen.cpp instead. SDL.h is
// included first, so the redirections touch the game's calls and not SDL's
// own declarations.
#pragma once

#include "WebScreen.h"
#include "WebSdl.h"

#define SDL_DisplayFormat WebDisplayFormat
#define SDL_CreateRGBSurfaceFrom WebCreateRGBSurfaceFrom
#define SDL_EventState WebEventState
#define SDL_SetEventFilter WebSetEventFilter
#define SDL_PollEvent WebPollEvent
#define SDL_SetColorKey WebSetColorKey
#define SDL_RWFromFile WebRWFromFile
#define SDL_LoadBMP_RW WebLoadBMP_RW
#define SDL_Quit WebQuit
#define SDL_SetVideoMode WebSetVideoMode
#define SDL_UpperBlit WebUpperBlit
#define SDL_FillRect WebFillRect
#define SDL_UpdateRects WebUpdateRects
#define SDL_FreeSurface WebFreeSurface
