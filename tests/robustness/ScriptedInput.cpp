// A stand-in player for runs of the real game binary. Preloaded into the
// game (LD_PRELOAD), it answers SDL_PollEvent from the script named by
// DUNMARCH_INPUT_SCRIPT, makes SDL_Delay return at once so that turns do not
// wait for the clock, and presses q once the script is spent, so the game
// ends the way a player ends it. Just before that q it creates the file
// named by DUNMARCH_INPUT_PLAYED: a game that quits with status 0 has only
// played its script if that file is there (an unreadable script is spent at
// once, and its q ends the game as normally). Script lines, one step a line:
//   idle N          N turns with no scripted event (SDL's own events pass)
//   press X Y B     mouse button B pressed at screen pixel (X, Y)
//   release X Y B   the same button released
//   keydown K       key symbol K (SDL 1.2 numbering) pressed
//   keyup K         and released
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using PollEvent = int (*)(SDL_Event*);

FILE* g_script = nullptr;
bool g_scriptOpened = false;
bool g_playedMarked = false;
long g_idleTurns = 0;

int RealPollEvent(SDL_Event* event)
{
    static const auto real = reinterpret_cast<PollEvent>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    return real ? real(event) : 0;
}

void MouseButton(SDL_Event* event, bool press, int x, int y, int button)
{
    std::memset(event, 0, sizeof *event);
    event->type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event->button.type = event->type;
    event->button.button = Uint8(button);
    event->button.state = press ? SDL_PRESSED : SDL_RELEASED;
    event->button.x = Uint16(x);
    event->button.y = Uint16(y);
}

void Key(SDL_Event* event, bool down, int symbol)
{
    std::memset(event, 0, sizeof *event);
    event->type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event->key.type = event->type;
    event->key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event->key.keysym.sym = SDLKey(symbol);
}

void MarkPlayedToTheEnd()
{
    if (g_playedMarked || !g_script || !std::feof(g_script)) return;
    g_playedMarked = true;
    const char* path = std::getenv("DUNMARCH_INPUT_PLAYED");
    if (FILE* marker = path ? std::fopen(path, "w") : nullptr) std::fclose(marker);
}

/// The next scripted event; false for a turn without one.
bool NextScripted(SDL_Event* event)
{
    if (!g_scriptOpened) {
        g_scriptOpened = true;
        if (const char* path = std::getenv("DUNMARCH_INPUT_SCRIPT")) g_script = std::fopen(path, "r");
    }
    if (g_idleTurns > 0) {
        --g_idleTurns;
        return false;
    }
    char word[16];
    int a = 0, b = 0, c = 0;
    while (g_script && std::fscanf(g_script, "%15s", word) == 1) {
        if (std::strcmp(word, "idle") == 0 && std::fscanf(g_script, "%d", &a) == 1) {
            g_idleTurns = a - 1;
            return false;
        }
        if (std::strcmp(word, "press") == 0 && std::fscanf(g_script, "%d %d %d", &a, &b, &c) == 3) {
            MouseButton(event, true, a, b, c);
            return true;
        }
        if (std::strcmp(word, "release") == 0 && std::fscanf(g_script, "%d %d %d", &a, &b, &c) == 3) {
            MouseButton(event, false, a, b, c);
            return true;
        }
        if (std::strcmp(word, "keydown") == 0 && std::fscanf(g_script, "%d", &a) == 1) {
            Key(event, true, a);
            return true;
        }
        if (std::strcmp(word, "keyup") == 0 && std::fscanf(g_script, "%d", &a) == 1) {
            Key(event, false, a);
            return true;
        }
    }
    // The script is spent (or unreadable): the player quits.
    MarkPlayedToTheEnd();
    Key(event, true, SDLK_q);
    return true;
}

}  // namespace

extern "C" int SDL_PollEvent(SDL_Event* event)
{
    SDL_Event scripted;
    if (NextScripted(&scripted)) {
        if (event) *event = scripted;
        return 1;
    }
    return RealPollEvent(event);
}

extern "C" void SDL_Delay(Uint32)
{
}
