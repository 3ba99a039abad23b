// Dunmarch's entry point: start-up, then the main loop for the rest of the
// process's life. The loop has no exit of its own; the process ends in exit().
#include <SDL.h>

#include "app/MainLoop.h"
#include "audio/SoundSystem.h"
#include "replay/ReplayRecorder.h"
#include "defs/Log.h"
#include "ui/GameGlobals.h"
#include "ui/ScreenBuilder.h"
#include "world/World.h"

int main(int, char**)
{
    g_logFile.open("logfile.log", std::ios::out | std::ios::trunc);
    g_echoToStdout = true;
    g_screen = InitVideo();
    SDL_WM_SetCaption("Dunmarch", nullptr);
    BuildScreen();
    SDL_WarpMouse(0, 0);
    // After the start-up the game has always had: sound only listens.
    OpenGameSound(*g_world, kWorldFile, kWindowFile, ScreenWindowNames());
    // SDL's queue, or the queue with a recorder when DUNMARCH_RECORD is set.
    CEventSource& events = GameEvents();
    for (;;) RunTurn(kSdlClock, events);
}
