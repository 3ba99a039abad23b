// The browser build's screen: frames are drawn in memory, as SDL 1.2 draws
// them, and a finished frame reaches the page's canvas at most once per
// display refresh. SdlCompat.h routes the game's calls here.
#pragma once

#include <SDL.h>

/// Sets the video mode; the screen's pixels then live in memory, cleared
/// to transparent black as a new canvas is.
SDL_Surface* WebSetVideoMode(int width, int height, int depth, Uint32 flags);
/// SDL 1.2's blit with its clipping: onto the screen a copy in memory that
/// leaves out fully transparent pixels; onto anything else emscripten's.
int WebUpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect);
/// SDL 1.2's fill: onto the screen in memory, onto anything else emscripten's.
int WebFillRect(SDL_Surface* surface, SDL_Rect* rect, Uint32 colour);
/// Hands the rectangles of the screen to the page, which shows the latest
/// of them at its next display refresh.
void WebUpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects);
/// Frees the surface and forgets the copy of its pixels.
void WebFreeSurface(SDL_Surface* surface);
/// Forgets the copy of the surface's pixels: they are about to change.
void WebForgetPixels(const SDL_Surface* surface);
