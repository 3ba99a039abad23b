// Drawing: one full redraw of the default screen with twenty units on it,
// on SDL's dummy video driver, beside one memcpy of a 640 x 480 frame of
// 16-bit pixels. The window tree's drawing and the screen update are timed
// apart.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "BenchDisplay.h"
#include "app/MainLoop.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/ScreenBuilder.h"
#include "ui/Window.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

constexpr int kUnitsOnScreen = 20;
constexpr std::size_t kFrameBytes = 640 * 480 * 2;

/// The game's screen, built once from the default data in the build folder;
/// false when it could not be built or another benchmark took its world.
bool BuildDefaultScreen()
{
    static CWorld* builtWorld = nullptr;
    static const bool built = [] {
        if (!OpenBenchDisplay()) return false;
        BuildScreen();
        if (!g_root || !g_world || !g_world->tileMap->cells) return false;
        // Twenty tanks on the first tiles of the view that a tank can enter.
        const CTileMap& map = *g_world->tileMap;
        const CUnitType* tank = g_world->GetType(0);
        int placed = 0;
        for (int y = 0; y < map.height && placed < kUnitsOnScreen; ++y) {
            for (int x = 0; x < map.width && placed < kUnitsOnScreen; x += 2) {
                if (tank && tank->TerrainFactor(map.CellAt(x, y)->terrain) != kImpassable &&
                    g_world->SpawnUnit(0, x, y) >= 0) {
                    ++placed;
                }
            }
        }
        builtWorld = g_world;
        return placed == kUnitsOnScreen;
    }();
    return built && g_world == builtWorld;
}

void BM_DrawTree(benchmark::State& state)
{
    if (!BuildDefaultScreen()) {
        state.SkipWithError("the default screen could not be built");
        return;
    }
    for (auto _ : state) {
        g_root->DrawTree();
        benchmark::ClobberMemory();
    }
}

void BM_ScreenUpdate(benchmark::State& state)
{
    if (!BuildDefaultScreen()) {
        state.SkipWithError("the default screen could not be built");
        return;
    }
    SDL_Rect whole{0, 0, Uint16(g_screen->w), Uint16(g_screen->h)};
    for (auto _ : state) SDL_UpdateRects(g_screen, 1, &whole);
}

void BM_RedrawScreen(benchmark::State& state)
{
    if (!BuildDefaultScreen()) {
        state.SkipWithError("the default screen could not be built");
        return;
    }
    for (auto _ : state) RedrawScreen();
}

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<unsigned char> from(kFrameBytes, 1), to(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_DrawTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
