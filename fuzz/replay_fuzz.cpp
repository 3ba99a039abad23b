// The replay reader on arbitrary bytes. Whatever it accepts must hold the
// rules a player counts on (turns rising, the end not before the last
// event) and must read back the same after being written out again, since
// the recorder writes exactly that text.
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "replay/ReplayFile.h"

namespace {

std::string Written(const Replay& replay)
{
    std::string text = ReplayHeaderText(replay);
    for (const ReplayEvent& event : replay.events) text += ReplayEventText(event);
    if (replay.end) text += ReplayEndText(*replay.end);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Replay replay;
    if (ReadReplay(in, replay)) return 0;
    for (std::size_t i = 1; i < replay.events.size(); ++i) {
        Require(replay.events[i - 1].turn < replay.events[i].turn, "turns rise from event to event");
    }
    if (replay.end && !replay.events.empty()) {
        Require(replay.end->turn >= replay.events.back().turn, "the end is not before the last event");
    }
    const std::string text = Written(replay);
    std::istringstream again(text);
    Replay reread;
    Require(!ReadReplay(again, reread), "a written replay reads back");
    Require(Written(reread) == text, "a written replay reads back the same");
    Require(reread.dataFiles == replay.dataFiles, "data file names and digests survive writing");
    return 0;
}
