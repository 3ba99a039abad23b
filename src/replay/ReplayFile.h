// The replay file: a header naming the data a game was played with, one
// line for every turn that polled an event, and the end. Plain text, one
// record a line, so that a replay can be read, mailed and diffed:
//
//   dunmarch replay 1                  format and version
//   map 40 40                          map width and height in tiles
//   data 8c1f0e3b9a2d4c65 data/tank.dat   one line per data file read
//   data none data/extra.bmp           a file the game could not read
//   37 buttonup 601 41 1               turn, event kind, the event's fields
//   412 end 5d02c4e7a1b3f986           the turn that quit, and the state digest
//                                      that turn began with
#pragma once

#include <SDL.h>

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "defs/DataFiles.h"

/// The version this game writes and reads.
constexpr int kReplayVersion = 1;

/// An event and the turn that polled it; turn 1 is the loop's first.
struct ReplayEvent
{
    std::uint32_t turn;  ///< loop turn, from 1
    SDL_Event event;     ///< only the fields the handlers read are kept
};

/// How the recorded game ended.
struct ReplayEnd
{
    std::uint32_t turn;    ///< the turn whose event ended the game
    std::uint64_t digest;  ///< state digest when that turn polled its event
};

/// The end line may stand at most this many turns after the last event (a
/// day of play at 50 turns a second). The game writes its end in the turn
/// of the event that ended it, or, stopped by a signal, in the turn after
/// the last one it played; an end further on has been edited, and would
/// keep a headless replay running for days.
inline constexpr std::uint32_t kMaxTurnsBeforeEnd = 4320000;

/// A whole replay as read or as written.
struct Replay
{
    std::int32_t mapWidth = 0;               ///< of the map the game loaded
    std::int32_t mapHeight = 0;
    std::vector<DataFileDigest> dataFiles;   ///< every data file the game read
    std::vector<ReplayEvent> events;         ///< in ascending turns, one a turn at most
    std::optional<ReplayEnd> end;            ///< empty: the game was stopped some other way
    int cutShortLine = 0;                    ///< a last line without its line end, dropped; 0: none
};

/// A line of a replay that cannot be read, and why.
struct ReplayError
{
    int line;             ///< from 1
    std::string message;
};

/// A decimal number in [low, high], digits only, as a replay writes its
/// turns, sizes and fields; empty for anything else.
std::optional<long long> ReadReplayNumber(std::string_view word, long long low, long long high);

/// The header lines: version, map size and data files.
std::string ReplayHeaderText(const Replay& replay);
/// The line of one event, with its line end.
std::string ReplayEventText(const ReplayEvent& event);
/// The end line, with its line end.
std::string ReplayEndText(const ReplayEnd& end);

/// Reads a whole replay into replay; the first line that breaks the format
/// is returned and replay is then incomplete. A last line cut short (a game
/// killed while writing it) is not an error: it is dropped and noted.
std::optional<ReplayError> ReadReplay(std::istream& in, Replay& replay);
