// The computer player's cost per turn: each shipped mission played by the
// computer against a player who does nothing, and a field of 100 tanks a
// side on a 128 x 128 map of grass with waves of 20. Each iteration plays
// the game from its start; the player's turn is timed alone, and its mean
// and worst per turn are reported beside the whole turn's mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "ai/ComputerPlayer.h"
#include "gfx/TileMap.h"
#include "mission/Mission.h"
#include "support/TestWorld.h"
#include "ui/ScreenBuilder.h"

namespace {

constexpr int kTurns = 3000;
constexpr int kFieldSize = 128;
constexpr int kFieldArmy = 100;

/// A world, its mission and the computer's player, ready to play.
struct MissionGame
{
    CWorld world;
    MissionFile file;
    CMission* mission = nullptr;  ///< owned by the world
};

bool Begin(MissionGame& game, const std::string& text)
{
    std::vector<MissionError> errors;
    ReadMission(text, game.file, errors);
    if (!errors.empty() || !CheckMissionOnWorld(game.file, game.world).empty()) return false;
    game.mission = new CMission(game.file, game.world);
    game.world.SetRules(game.mission);
    return true;
}

std::unique_ptr<MissionGame> ShippedMission(const std::string& name)
{
    auto game = std::make_unique<MissionGame>();
    if (!OpenBenchDisplay()) return nullptr;
    game->world.LoadWorldDefs(kWorldFile);
    game->world.tileMap->Load(kTileSheet, kFirstTile, kLastTile, kTilePixels, kTilePixels, false);
    if (!game->world.tileMap->LoadMap(("data/missions/" + name + ".gem").c_str())) return nullptr;
    std::ifstream in("data/missions/" + name + ".mission", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return Begin(*game, text) ? std::move(game) : nullptr;
}

/// Two armies of kFieldArmy tanks in blocks of ten rows, at opposite corners.
std::unique_ptr<MissionGame> Field()
{
    auto game = std::make_unique<MissionGame>();
    SetTerrain(game->world, std::vector<std::string>(kFieldSize, std::string(kFieldSize, '0')));
    const int type = AddType(game->world, {0.5f}, 4.5f, 40);
    std::string units;
    for (int i = 0; i < 2 * kFieldArmy; ++i) {
        const bool player = i < kFieldArmy;
        const int x = (player ? 2 : kFieldSize - 12) + i % 10;
        const int y = (player ? 2 : kFieldSize - 12) + i % kFieldArmy / 10;
        units += "[unit" + std::to_string(i) + "]\ntype = " + std::to_string(type) + "\ntile = [ " + std::to_string(x) +
                 " " + std::to_string(y) + " ]\nside = " + (player ? "0" : "1") + "\n";
    }
    const std::string text = "Field\n[mission]\ntitle = \"Field\"\nsidecount = 2\nunitcount = " +
                             std::to_string(2 * kFieldArmy) +
                             "\nobjectivecount = 1\n[side0]\nname = \"Blue\"\ncolour = [ 0 0 255 ]\n"
                             "[side1]\nname = \"Red\"\ncolour = [ 255 0 0 ]\nguard = [ 120 120 12 ]\nguards = 10\n"
                             "wave = [ 20 20 20 ]\npace = [ 100 100 100 ]\n" +
                             units + "[objective0]\nkind = \"destroy\"\n";
    return Begin(*game, text) ? std::move(game) : nullptr;
}

void PlayAgainstNobody(benchmark::State& state, MissionGame* game)
{
    if (!game) {
        state.SkipWithError("the mission could not be set up");
        return;
    }
    CComputerPlayer player(1, game->file.seed, game->file.difficulty);
    std::vector<double> perTurn;
    double turnSeconds = 0.0;
    std::int64_t turns = 0;
    for (auto _ : state) {
        game->mission->Start();
        game->mission->BeginPlay();
        player.Restart();
        for (int turn = 0; turn < kTurns && game->mission->Phase() == MissionPhase::playing; ++turn) {
            const auto start = std::chrono::steady_clock::now();
            for (CUnit& unit : game->world.units) {
                if (unit.typeIndex >= 0) unit.Update();
            }
            game->mission->EndTurn();
            const auto played = std::chrono::steady_clock::now();
            player.Play(*game->mission, game->world);
            const auto end = std::chrono::steady_clock::now();
            perTurn.push_back(std::chrono::duration<double>(end - played).count());
            turnSeconds += std::chrono::duration<double>(end - start).count();
            ++turns;
        }
    }
    if (perTurn.empty()) return;
    // The worst turn of a shared machine is often a turn taken away from
    // the process; the 99.9th percentile shows the player's own worst.
    double sum = 0.0;
    for (const double seconds : perTurn) sum += seconds;
    std::sort(perTurn.begin(), perTurn.end());
    state.counters["player_mean_us"] = 1e6 * sum / double(perTurn.size());
    state.counters["player_p999_us"] = 1e6 * perTurn[perTurn.size() * 999 / 1000];
    state.counters["player_worst_us"] = 1e6 * perTurn.back();
    state.counters["turn_mean_us"] = 1e6 * turnSeconds / double(turns);
    state.counters["turns"] = double(turns) / double(state.iterations());
}

void BM_ComputerPlayerShipped(benchmark::State& state, const char* name)
{
    const auto game = ShippedMission(name);
    PlayAgainstNobody(state, game.get());
}
BENCHMARK_CAPTURE(BM_ComputerPlayerShipped, default, "default")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComputerPlayerShipped, islands, "islands")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComputerPlayerShipped, pass, "pass")->Unit(benchmark::kMillisecond);

void BM_ComputerPlayerField(benchmark::State& state)
{
    const auto game = Field();
    PlayAgainstNobody(state, game.get());
}
BENCHMARK(BM_ComputerPlayerField)->Unit(benchmark::kMillisecond);

}  // namespace
