// Loading: both tile sheets of the default data, read and converted to the
// display's format as the screen builder loads them, beside loading the
// font, the next biggest bitmap the start-up reads.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "BenchDisplay.h"
#include "gfx/Font.h"
#include "gfx/ImagePalette.h"
#include "ui/GameGlobals.h"
#include "ui/ScreenBuilder.h"

namespace {

void BM_LoadTileSheets(benchmark::State& state)
{
    if (!OpenBenchDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        CImagePalette tiles, miniTiles;
        const bool loaded = tiles.Load(kTileSheet, kFirstTile, kLastTile, kTilePixels, kTilePixels, false) &&
                            miniTiles.Load(kMiniTileSheet, kFirstTile, kLastTile, kMiniTilePixels,
                                           kMiniTilePixels, false);
        if (!loaded) {
            state.SkipWithError("the tile sheets did not load");
            return;
        }
        benchmark::DoNotOptimize(tiles.surface->pixels);
    }
}
BENCHMARK(BM_LoadTileSheets)->Unit(benchmark::kMillisecond);

void BM_LoadFont(benchmark::State& state)
{
    if (!OpenBenchDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        CFont font;
        if (!font.Load(kFontFile)) {
            state.SkipWithError("the font did not load");
            return;
        }
        benchmark::DoNotOptimize(font.glyphWidth);
    }
}
BENCHMARK(BM_LoadFont)->Unit(benchmark::kMillisecond);

}  // namespace
