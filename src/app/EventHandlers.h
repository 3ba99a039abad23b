// Routing of SDL events: activation, keys and mouse buttons.
#pragma once

#include <SDL.h>

/// The key that mutes and unmutes the sound while playing.
constexpr SDLKey kSoundKey = SDLK_F7;

/// Prints a line when the window is activated or iconified.
void OnActiveEvent(const SDL_Event* event);
/// Keys: order shortcuts, scrolling, redraw, test text, quit.
void OnKeyEvent(const SDL_Event* event);
/// Hands a mouse button event to the window tree.
void OnMouseButtonEvent(const SDL_Event* event);
