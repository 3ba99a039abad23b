// The replay as an event source, and the data check.
#include "replay/ReplayPlayer.h"

#include <algorithm>

namespace {

Uint32 NoTicks()
{
    return 0;
}

void NoDelay(Uint32) {}

void NoRedraw() {}

/// The frame pacing sees no time pass and waits on nothing.
const FrameClock kNoWaitClock{NoTicks, NoDelay};

}  // namespace

CReplayEvents::CReplayEvents(const Replay& replay) : replay(replay) {}

bool CReplayEvents::Poll(SDL_Event& event)
{
    ++turn;
    if (next >= replay.events.size() || replay.events[next].turn != turn) return false;
    event = replay.events[next++].event;
    return true;
}

std::uint32_t CReplayEvents::LastTurn() const
{
    if (replay.end) return replay.end->turn - 1;
    return replay.events.empty() ? 0 : replay.events.back().turn;
}

std::optional<DataDifferenceFound> DataDifference(const Replay& replay, const std::vector<DataFileDigest>& now)
{
    for (const DataFileDigest& file : replay.dataFiles) {
        if (std::find(now.begin(), now.end(), file) != now.end()) continue;
        // A file the game could not read is noted without a digest; the
        // loaders that would have named the files after it never ran.
        const bool unreadable = file.digest && std::find(now.begin(), now.end(),
                                                         DataFileDigest{file.name, std::nullopt}) != now.end();
        return DataDifferenceFound{file.name, unreadable};
    }
    for (const DataFileDigest& file : now) {
        if (std::find(replay.dataFiles.begin(), replay.dataFiles.end(), file) == replay.dataFiles.end()) {
            return DataDifferenceFound{file.name, false};
        }
    }
    return std::nullopt;
}

void RunHeadlessTurn(CReplayEvents& events)
{
    RunTurn(kNoWaitClock, events, NoRedraw);
}
