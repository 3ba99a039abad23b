// Playing a replay: its events handed to the main loop at their turns, the
// check that it was made with the data this game reads, and the turns of a
// replay run with no picture and no waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MainLoop.h"
#include "replay/ReplayFile.h"

class CReplayEvents final : public CEventSource
{
public:
    /// Plays the events of replay, which must outlive this.
    explicit CReplayEvents(const Replay& replay);

    /// Counts the turn; true with its recorded event when it has one.
    bool Poll(SDL_Event& event) override;

    /// Turns polled so far.
    std::uint32_t Turn() const { return turn; }
    /// The last turn to play: the one before the end, whose event ended the
    /// game; without an end, the last recorded event's turn.
    std::uint32_t LastTurn() const;
    /// True once every turn to play has been played.
    bool Finished() const { return turn >= LastTurn(); }

private:
    const Replay& replay;
    std::size_t next = 0;    ///< the next event to hand out
    std::uint32_t turn = 0;
};

/// A data file that is not now as the replay recorded it.
struct DataDifferenceFound
{
    std::string name;  ///< as the game names it
    bool unreadable;   ///< the recording read it, but it cannot be read now
    bool operator==(const DataDifferenceFound&) const = default;
};

/// The first data file that the replay and the files read now do not share
/// with the same digest; empty when the two agree.
std::optional<DataDifferenceFound> DataDifference(const Replay& replay, const std::vector<DataFileDigest>& now);

/// One turn of the main loop from events, without waiting and without
/// drawing: the whole game but its picture.
void RunHeadlessTurn(CReplayEvents& events);
