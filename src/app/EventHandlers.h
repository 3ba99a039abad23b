// Routing of SDL events: activation, keys, mouse buttons and motion.
#pragma once

#include <SDL.h>

/// The key that mutes and unmutes the sound while playing.
constexpr SDLKey kSoundKey = SDLK_F7;

/// Prints a line when the window is activated or iconified.
void OnActiveEvent(const SDL_Event* event);
/// Keys: order shortcuts, scrolling, redraw, test text, quit.
void OnKeyEvent(const SDL_Event* event);
/// Hands a mouse button event to the window tree, or to a drag on the
/// minimap when it is the left button's release that ends it.
void OnMouseButtonEvent(const SDL_Event* event);
/// Mouse motion: moves a drag on the minimap (ends it when the left button
/// is no longer held) and redraws; else nothing.
void OnMouseMotionEvent(const SDL_Event* event);
