// A replay played headless once per benchmark iteration, the turns alone
// timed: shared by the benchmarks of headless replays.
#pragma once

#include <benchmark/benchmark.h>

#include "replay/ReplayPlayer.h"

/// Plays replay to its end in every iteration; reset puts the game back
/// before each run and check looks at its end, both untimed.
template <typename Reset, typename Check>
void TimeReplay(benchmark::State& state, const Replay& replay, Reset reset, Check check)
{
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        CReplayEvents events(replay);
        state.ResumeTiming();
        while (!events.Finished()) RunHeadlessTurn(events);
        state.PauseTiming();
        check();
        state.ResumeTiming();
    }
}
