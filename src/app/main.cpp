// Dunmarch's entry point: start-up, then the main loop for the rest of the
// process's life. The loop has no exit of its own; the process ends in exit().
#include <SDL.h>

#include <cstdlib>

#include "app/MainLoop.h"
#include "audio/SoundSystem.h"
#include "replay/ReplayRecorder.h"
#include "replay/SaveGame.h"
#include "defs/Log.h"
#include "ui/GameGlobals.h"
#include "ui/MissionScreen.h"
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
    if (!PlayedMission()) {
        for (;;) RunTurn(kSdlClock, events);
    }
    // A mission keeps its events, so that it can be saved and gone on from.
    CSavingEvents saving(events);
    if (const char* save = std::getenv(kContinueVariable); save && *save) {
        if (const auto problem = saving.Continue(save)) {
            ErrorReport("Cannot go on from the save: ", problem->c_str());
            std::exit(1);
        }
    }
    for (;;) RunTurn(kSdlClock, saving);
}
