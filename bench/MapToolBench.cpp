// The map converter on a 512 x 512 map: the export to a Tiled map with its
// tileset, the import of that map back into a map file, the data checker's
// run over the result that the import command adds, and the whole map's
// picture.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "check/DataCheck.h"
#include "map/MapCommands.h"
#include "map/MapError.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMapSide = 512;
constexpr int kSheetTiles = 182;
constexpr unsigned kSeed = 13;

/// A game folder holding the default data with a 512 x 512 map of random
/// tiles, one cell in 16 with unused values set; made once per run.
const std::string& LargeMapFolder()
{
    static const std::string folder = [] {
        const fs::path root = fs::temp_directory_path() / ("dunmarch-map-bench-" + std::to_string(getpid()));
        fs::create_directories(root);
        fs::copy(fs::path(DUNMARCH_RUN_DIR) / "data", root / "data", fs::copy_options::recursive);
        std::mt19937 random(kSeed);
        std::ofstream map(root / "data/map.gem");
        map << "benchmark map\n" << kMapSide << " " << kMapSide << "\n";
        for (int cell = 0; cell < kMapSide * kMapSide; ++cell) {
            const bool values = random() % 16 == 0;
            map << (values ? int(random() % 1000) - 500 : 0) << " " << random() % kSheetTiles << " "
                << (values ? int(random() % 7) : 0) << " 0" << ((cell + 1) % kMapSide ? "  " : "\n");
        }
        return root.string();
    }();
    return folder;
}

std::string InFolder(const char* name)
{
    return (fs::path(LargeMapFolder()) / name).string();
}

void BM_ExportMap512(benchmark::State& state)
{
    for (auto _ : state) ExportMap(LargeMapFolder(), InFolder("large.tmx"));
}
BENCHMARK(BM_ExportMap512)->Unit(benchmark::kMillisecond);

void BM_ImportMap512(benchmark::State& state)
{
    ExportMap(LargeMapFolder(), InFolder("large.tmx"));
    for (auto _ : state) ImportMap(InFolder("large.tmx"), LargeMapFolder(), InFolder("large.gem"), std::nullopt);
}
BENCHMARK(BM_ImportMap512)->Unit(benchmark::kMillisecond);

void BM_CheckImportedMap512(benchmark::State& state)
{
    ExportMap(LargeMapFolder(), InFolder("large.tmx"));
    ImportMap(InFolder("large.tmx"), LargeMapFolder(), InFolder("large.gem"), std::nullopt);
    for (auto _ : state) benchmark::DoNotOptimize(CheckData(LargeMapFolder(), InFolder("large.gem")));
}
BENCHMARK(BM_CheckImportedMap512)->Unit(benchmark::kMillisecond);

void BM_RenderMap512(benchmark::State& state)
{
    // At its default size: 16 pixels a cell, a picture of 8192 x 8192.
    for (auto _ : state) RenderDataMap(LargeMapFolder(), InFolder("large.png"), std::nullopt);
}
BENCHMARK(BM_RenderMap512)->Unit(benchmark::kMillisecond);

}  // namespace
