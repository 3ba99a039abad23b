// The bare SDL start-up the game's start-up is measured against: the same
// SDL calls up to and including the first full-screen update, then the
// time on the monotonic clock, and out.
#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace {
int KeepEvent(const SDL_Event*) { return 1; }
}  // namespace

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) < 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 16, 0);
    if (!screen) return 1;
    SDL_EventState(SDL_KEYDOWN, SDL_ENABLE);
    SDL_EventState(SDL_KEYUP, SDL_ENABLE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_SetEventFilter(KeepEvent);
    SDL_WM_SetCaption("Dunmarch", nullptr);
    SDL_WarpMouse(0, 0);
    SDL_Rect whole{0, 0, Uint16(screen->w), Uint16(screen->h)};
    SDL_UpdateRects(screen, 1, &whole);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first redraw at %lld ns\n", now.tv_sec * 1000000000LL + now.tv_nsec);
    SDL_Quit();
    return 0;
}
