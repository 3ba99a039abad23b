// The benchmarks' display: SDL's dummy driver in the build folder.
#include "BenchDisplay.h"

#include <unistd.h>

#include <cstdlib>

#include "app/MainLoop.h"
#include "ui/GameGlobals.h"

bool OpenBenchDisplay()
{
    static const bool open = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (chdir(DUNMARCH_RUN_DIR) != 0) return false;
        if (!g_screen) g_screen = InitVideo();
        return g_screen != nullptr;
    }();
    return open;
}
