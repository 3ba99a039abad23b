// The whole-map minimap: one frame of CMinimapPanel::Draw (the map's
// picture, the view's outline and twenty unit dots) on maps of 40 x 40,
// 64 x 64 and 512 x 512 cells of random tiles, and what such a map adds to
// the start-up: the map file read for the playfield and the minimap's
// picture drawn. The default sheets, on SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "BenchDisplay.h"
#include "BenchMaps.h"
#include "gfx/TileMap.h"
#include "ui/GameGlobals.h"
#include "ui/MinimapPanel.h"
#include "ui/ScreenBuilder.h"

namespace {

constexpr int kUnits = 20;
constexpr int kPanelPixels = 160;
constexpr int kPlayfieldPixels = 480;
constexpr unsigned kTileSeed = 22;

/// A map file of side x side random tiles of the default sheet, written once.
std::string MapFile(int side)
{
    const std::string path = std::string(DUNMARCH_RUN_DIR) + "/bench-minimap-" + std::to_string(side) + ".gem";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return {};
    std::mt19937 random(kTileSeed);
    std::uniform_int_distribution<int> tile(kFirstTile, kLastTile);
    std::fprintf(file, "minimap benchmark\n%d %d\n", side, side);
    for (int i = 0; i < side * side; ++i) std::fprintf(file, "0 %d 0 0\n", tile(random));
    std::fclose(file);
    return path;
}

/// Lends the scene's world to the panel for one benchmark.
class LentWorld
{
public:
    explicit LentWorld(CWorld& world) : saved(g_world) { g_world = &world; }
    ~LentWorld() { g_world = saved; }
    LentWorld(const LentWorld&) = delete;
    LentWorld& operator=(const LentWorld&) = delete;

private:
    CWorld* saved;
};

/// The windows the panel draws into and reads the view from, the world with
/// its units, and the minimap of one map size.
struct MinimapScene
{
    explicit MinimapScene(int side)
        : map(MakeBenchMap(BenchMap::kOpen256, side, side, kTileSeed)),
          root(g_screen),
          playfield(g_screen),
          status(g_screen),
          panel(g_screen),
          file(MapFile(side))
    {
        root.w = 640;
        root.h = 480;
        playfield.w = playfield.h = kPlayfieldPixels;
        status.x = kPlayfieldPixels;
        status.w = kPanelPixels;
        status.h = 480;
        panel.w = panel.h = kPanelPixels;
        panel.visible = true;
        panel.wholeMap = true;
        root.AddChild(&playfield);
        root.AddChild(&status);
        status.AddChild(&panel);

        // The units stand on the open map; the map file then replaces its
        // cells, which leaves the units' records, all a dot is drawn from.
        for (int i = 0; i < side * side && int(map->world.units.size()) < kUnits; i += side / 4 + 1) {
            map->world.SpawnUnit(0, i % side, i / side);
        }
        CTileMap& tiles = *map->world.tileMap;
        loaded = tiles.Load(kTileSheet, kFirstTile, kLastTile, kTilePixels, kTilePixels, false) && !file.empty() &&
                 tiles.LoadMap(file.c_str()) &&
                 minimap.Load(kMiniTileSheet, kFirstTile, kLastTile, kMiniTilePixels, kMiniTilePixels, false);
        tiles.window = &playfield;
        tiles.CentreView(side / 2, side / 2);
        minimap.window = &panel;
        LentWorld lent(map->world);
        panel.SetMinimap(&minimap);
        loaded = loaded && panel.image.surface && int(map->world.units.size()) == kUnits;
    }

    std::unique_ptr<BenchMap> map;
    CWindow root;
    CWindow playfield;
    CWindow status;
    CMinimapPanel panel;
    CTileMap minimap;
    std::string file;
    bool loaded = false;
};

/// The scene of a size, made once; null when it could not be made.
MinimapScene* Scene(int side)
{
    static std::map<int, std::unique_ptr<MinimapScene>> scenes;
    if (!OpenBenchDisplay()) return nullptr;
    std::unique_ptr<MinimapScene>& scene = scenes[side];
    if (!scene) scene = std::make_unique<MinimapScene>(side);
    return scene->loaded ? scene.get() : nullptr;
}

void BM_MinimapDraw(benchmark::State& state)
{
    MinimapScene* scene = Scene(int(state.range(0)));
    if (!scene) {
        state.SkipWithError("the minimap scene could not be made");
        return;
    }
    LentWorld lent(scene->map->world);
    for (auto _ : state) {
        scene->panel.Draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MinimapDraw)->Arg(40)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

/// The start-up's part that grows with the map: reading the map file for
/// the playfield and drawing the minimap's picture of it (a whole-map
/// minimap reads no second copy). The sheets, the same for every map, are
/// left out.
void BM_MinimapStartUp(benchmark::State& state)
{
    MinimapScene* scene = Scene(int(state.range(0)));
    if (!scene) {
        state.SkipWithError("the minimap scene could not be made");
        return;
    }
    LentWorld lent(scene->map->world);
    CTileMap& playfieldMap = *scene->map->world.tileMap;
    for (auto _ : state) {
        const bool read = playfieldMap.LoadMap(scene->file.c_str());
        scene->panel.SetMinimap(&scene->minimap);
        if (!read || !scene->panel.image.surface) {
            state.SkipWithError("the map did not load");
            return;
        }
        benchmark::DoNotOptimize(playfieldMap.cells.get());
    }
}
BENCHMARK(BM_MinimapStartUp)->Arg(40)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
