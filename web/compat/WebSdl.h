// The browser build's replacements for the SDL 1.2 calls that emscripten's
// SDL lacks or does differently. Each keeps the 1.2 signature and meaning
// the game relies on; SdlCompat.h routes the game's calls here.
#pragma once

#include <SDL.h>

/// The 1.2 event filter: called on an event before the game sees it;
/// returning 0 drops the event.
using WebEventFilter = int (*)(const SDL_Event* event);

/// A copy of the surface in the screen's format (emscripten has none).
SDL_Surface* WebDisplayFormat(SDL_Surface* surface);
/// Always fails: no surface here can draw from the caller's pixels.
SDL_Surface* WebCreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, Uint32 rmask,
                                     Uint32 gmask, Uint32 bmask, Uint32 amask);
/// Enables, ignores or queries one event type, as SDL 1.2 does.
Uint8 WebEventState(Uint32 type, int state);
/// Installs the 1.2 event filter (emscripten has only SDL 2's, with user data).
void WebSetEventFilter(WebEventFilter filter);
/// The next event as SDL 1.2 would deliver it: SDL 2-only types and
/// ignored types are dropped, window events become activation events,
/// and the filter has its say. Returns 0 when none is pending.
int WebPollEvent(SDL_Event* event);
/// Makes the pixels of the key colour transparent, once, in the surface's
/// own alpha (emscripten's colour key does nothing).
int WebSetColorKey(SDL_Surface* surface, Uint32 flag, Uint32 key);
/// Opens a file as a stream that can be read, sought and closed, as SDL
/// 1.2's can (emscripten's stream is only a number for its image loader).
SDL_RWops* WebRWFromFile(const char* file, const char* mode);
/// Loads the bitmap of a stream opened by WebRWFromFile: the one that the
/// browser decoded from the packed data under the stream's file name.
SDL_Surface* WebLoadBMP_RW(SDL_RWops* stream, int freeStream);
/// Quits SDL and tells the page that the game has shut down.
void WebQuit();
