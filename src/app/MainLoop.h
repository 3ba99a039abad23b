// Start-up, the main loop with its frame pacing, and shutdown.
#pragma once

#include <SDL.h>

#include <cstdint>

class CUnit;

/// Length of one frame slot, milliseconds.
constexpr Uint32 kFrameMilliseconds = 20;

/// Armed state of the quit filter; cleared when the first quit is swallowed.
extern bool g_firstQuit;
/// Deadline of the next loop turn on SDL's millisecond clock.
extern Uint32 g_nextFrameTime;

/// The clock the frame pacing reads and waits on; a seam for tests.
struct FrameClock
{
    Uint32 (*getTicks)();
    void (*delay)(Uint32 milliseconds);
};

/// SDL's own millisecond clock.
extern const FrameClock kSdlClock;

/// Where each turn's event comes from: SDL's queue, the queue with a
/// recorder listening, or a replay.
class CEventSource
{
public:
    virtual ~CEventSource() = default;
    /// Called once every turn; true with event filled when the turn has one.
    virtual bool Poll(SDL_Event& event) = 0;
};

/// SDL's own event queue, which every game turn reads unless told otherwise.
CEventSource& SdlEvents();

/// Starts SDL and sets the 640x480x16 mode; exits with status 1 on failure.
SDL_Surface* InitVideo();
/// Swallows the first quit request.
int QuitFilter(const SDL_Event* event);
/// Waits for the next frame slot.
void WaitFrame(const FrameClock& clock = kSdlClock);
/// Draws the whole window tree and pushes the whole screen.
void RedrawScreen();
/// Moves the playfield's view one tile in the scroll direction, if it fits.
void ScrollStep();
/// Updates every live unit once, in ascending unit index.
void UnitStep();
/// The same walk with another per-unit update; a seam for tests.
void UnitStep(bool (*update)(CUnit& unit));
/// One turn of the main loop: pace, at most one event, scroll, units and
/// the group moves under way (none without group control). A
/// turn without an event calls redraw, which a replay run without a
/// picture leaves out.
void RunTurn(const FrameClock& clock = kSdlClock, CEventSource& events = SdlEvents(),
             void (*redraw)() = RedrawScreen);
/// The exit handler: closes the log and quits SDL.
void ShutdownAtExit();
