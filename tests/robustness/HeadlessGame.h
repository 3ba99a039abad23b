// The game run inside a test or fuzz program without a display: SDL's dummy
// video driver, the screen built from a data folder, events queued the way
// SDL delivers them, and turns of the main loop on a clock that never waits.
#pragma once

#include <SDL.h>

#include <string>

class CEventSource;

/// Starts SDL on the dummy driver and builds the game screen from the
/// data/ folder inside folder, which becomes the working directory.
void StartHeadlessGame(const std::string& folder);

/// One turn of the main loop: at most one queued event, the scroll step and
/// the unit step; the frame pacing sees 20 ms pass and never sleeps.
void PlayTurn();
/// The same turn with its event from events (a recorder, say).
void PlayTurn(CEventSource& events);

/// A mouse button press (or release) at screen pixel (x, y).
SDL_Event MouseButtonEvent(bool press, int x, int y, int button);
/// A key going down (or up).
SDL_Event KeyEvent(bool down, int symbol);

/// True when handling event would end the process: the key q, a quit
/// request, a release over the menu's exit button while it can be hit, or
/// over a mission's quit button while its result is shown.
bool WouldQuit(const SDL_Event& event);

/// Queues event for the next turns; false when SDL's queue is full.
bool QueueEvent(SDL_Event event);

/// Screen rectangle of the window name (zero size when there is none).
SDL_Rect WindowRect(const char* name);

/// Copies every file of the data/ folder below from into a data/ folder
/// below to (created when missing).
void CopyDataFolder(const std::string& from, const std::string& to);

/// Writes text to path, replacing the file.
void WriteTextFile(const std::string& path, const std::string& text);
