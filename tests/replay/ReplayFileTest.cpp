// The replay format: what the recorder writes reads back as it was, and a
// damaged, truncated or hand-edited file is refused at its line.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "replay/ReplayFile.h"
#include "support/CaseName.h"

namespace {

const std::string kHeader =
    "dunmarch replay 1\n"
    "map 40 30\n"
    "data 00000000000000ff data/tank.dat\n";

// An empty optional means success, which is why the good cases use ASSERT_FALSE on the result.
std::optional<ReplayError> Read(const std::string& text, Replay& replay)
{
    std::istringstream in(text);
    return ReadReplay(in, replay);
}

// SDL_Event is a union whose type tells which member is in use; the caller then fills the member
// that goes with the type.
SDL_Event Event(Uint8 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackFieldForField)
{
    Replay written;
    written.mapWidth = 64;
    written.mapHeight = 48;
    // Covers a data file with a digest and one without. The second name has a space and a percent
    // sign, which must survive a format that separates its fields by spaces and escapes names with
    // percent signs.
    written.dataFiles = {{"data/tank.dat", 0x0123456789abcdefull}, {"data/my tank%.bmp", std::nullopt}};
    SDL_Event key = Event(SDL_KEYUP);
    key.key.keysym.sym = SDLK_LEFT;
    key.key.state = SDL_RELEASED;
    SDL_Event click = Event(SDL_MOUSEBUTTONDOWN);
    // The largest value 16 bits can hold, one below the 65536 that the table expects to be
    // refused.
    click.button.x = 65535;
    click.button.y = 7;
    click.button.button = SDL_BUTTON_RIGHT;
    SDL_Event active = Event(SDL_ACTIVEEVENT);
    active.active.gain = 1;
    active.active.state = SDL_APPACTIVE;
    SDL_Event motion = Event(SDL_MOUSEMOTION);
    motion.motion.x = 517;
    motion.motion.y = 65535;
    motion.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
    // Turns must rise from event to event, but a gap may be large. 4000000000 is beyond the signed
    // 32-bit range, so it would not survive a signed turn.
    written.events = {{1, key}, {2, click}, {9, active}, {10, Event(SDL_VIDEOEXPOSE)}, {11, motion},
                      {4000000000u, Event(SDL_QUIT)}};
    // The end may share its turn with the last event.
    written.end = ReplayEnd{4000000000u, 0xfedcba9876543210ull};

    // Header, events, end: the reader needs the map line before the events and refuses lines after
    // the end.
    std::string text = ReplayHeaderText(written);
    for (const ReplayEvent& event : written.events) text += ReplayEventText(event);
    text += ReplayEndText(*written.end);

    Replay read;
    ASSERT_FALSE(Read(text, read)) << text;
    EXPECT_EQ(read.mapWidth, 64);
    EXPECT_EQ(read.mapHeight, 48);
    EXPECT_EQ(read.dataFiles, written.dataFiles);
    // Fatal, because the lines below index the events.
    ASSERT_EQ(read.events.size(), written.events.size());
    EXPECT_EQ(read.events[0].event.key.keysym.sym, SDLK_LEFT);
    EXPECT_EQ(read.events[0].event.key.state, SDL_RELEASED);
    EXPECT_EQ(read.events[1].event.button.x, 65535);
    EXPECT_EQ(read.events[1].event.button.y, 7);
    EXPECT_EQ(read.events[1].event.button.button, SDL_BUTTON_RIGHT);
    // The click above did not set its state, so the reader has to derive it from the button-down
    // type.
    EXPECT_EQ(read.events[1].event.button.state, SDL_PRESSED);
    EXPECT_EQ(read.events[2].event.active.gain, 1);
    EXPECT_EQ(read.events[2].event.active.state, SDL_APPACTIVE);
    EXPECT_EQ(read.events[3].event.type, SDL_VIDEOEXPOSE);
    EXPECT_EQ(read.events[4].event.motion.x, 517);
    EXPECT_EQ(read.events[4].event.motion.y, 65535);
    EXPECT_EQ(read.events[4].event.motion.state, SDL_BUTTON(SDL_BUTTON_LEFT));
    // Looks at the text itself, since a writer and a reader that were wrong in the same way would
    // still agree. The final 1 is SDL_BUTTON(SDL_BUTTON_LEFT), that is 1 << 0.
    EXPECT_NE(text.find("11 motion 517 65535 1\n"), std::string::npos) << text;
    for (std::size_t i = 0; i < read.events.size(); ++i) {
        EXPECT_EQ(read.events[i].turn, written.events[i].turn);
        EXPECT_EQ(read.events[i].event.type, written.events[i].event.type);
    }
    ASSERT_TRUE(read.end);
    EXPECT_EQ(read.end->turn, 4000000000u);
    EXPECT_EQ(read.end->digest, 0xfedcba9876543210ull);
    // Lines count from 1, so 0 can say that nothing was cut short.
    EXPECT_EQ(read.cutShortLine, 0);
}

TEST(ReplayFileTest, AGameStoppedMidLineKeepsEveryWholeLine)
{
    Replay replay;
    ASSERT_FALSE(Read(kHeader + "5 keydown 113 1\n6 keyup 11", replay));
    ASSERT_EQ(replay.events.size(), 1u);
    EXPECT_EQ(replay.events[0].turn, 5u);
    EXPECT_FALSE(replay.end);
    EXPECT_EQ(replay.cutShortLine, 5);
}

TEST(ReplayFileTest, BlankLinesAndWindowsLineEndsAreRead)
{
    Replay replay;
    // The last line ends in a bare line feed, so both kinds of line end meet in one text. Blank
    // lines are accepted even after the end, where an event would be refused.
    ASSERT_FALSE(Read("dunmarch replay 1\r\nmap 1 1\r\n\r\n3 quit\r\n3 end 0000000000000001\r\n\n", replay));
    ASSERT_EQ(replay.events.size(), 1u);
    ASSERT_TRUE(replay.end);
    EXPECT_EQ(replay.end->turn, 3u);
}

TEST(ReplayFileTest, AnEndAsFarAfterTheLastEventAsAllowedIsRead)
{
    Replay replay;
    // The limit counts from the last event: 3 + 4320000 = 4320003 is still read. The table holds
    // the other side of it, 4320001 turns with no event before.
    ASSERT_FALSE(Read(kHeader + "3 quit\n" + std::to_string(3 + kMaxTurnsBeforeEnd) + " end 0000000000000001\n", replay));
    ASSERT_TRUE(replay.end);
    EXPECT_EQ(replay.end->turn, 3 + kMaxTurnsBeforeEnd);
}

// One text that must be refused. It is the whole file, so cases about the header write their own
// and the others build on kHeader.
struct BadReplay
{
    const char* behaviour;
    std::string text;
    int line;              ///< where the error is reported
    const char* message;   ///< a part of the message
};

// Several cases sit just past a limit: 4294967296 is 2 to the 32nd, and 4294967295 - 5 gives the
// 4294967290 turns in the message. SDL_QUIT is 12, so "other 12" would be a second way to write a
// quit. A cut inside the map line is an error, unlike a cut in a later event line, because no
// replay can do without its map size.
const BadReplay kBadReplays[] = {
    {"an empty file is not a replay", "", 1, "not a Dunmarch replay"},
    {"another file is not a replay", "P6 640 480\n", 1, "not a Dunmarch replay"},
    {"another format version is named", "dunmarch replay 2\nmap 1 1\n", 1, "format version"},
    {"a header cut before the map", "dunmarch replay 1\n", 2, "before its map line"},
    {"a header cut inside the map line", "dunmarch replay 1\nmap 4", 2, "before its map line"},
    {"a map line without its height", "dunmarch replay 1\nmap 40\n", 2, "map WIDTH HEIGHT"},
    {"a negative map width", "dunmarch replay 1\nmap -1 4\n", 2, "map size"},
    {"a data digest of the wrong length", "dunmarch replay 1\nmap 1 1\ndata 12ab data/x\n", 3, "16 hexadecimal"},
    {"a broken name escape", "dunmarch replay 1\nmap 1 1\ndata none data/%4\n", 3, "escape"},
    {"a line without a turn", kHeader + "keydown 1 1\n", 4, "turn number"},
    {"turn 0 does not exist", kHeader + "0 quit\n", 4, "turn number"},
    {"a turn past 32 bits", kHeader + "4294967296 quit\n", 4, "turn number"},
    {"two events in one turn", kHeader + "5 quit\n5 quit\n", 5, "turns must rise"},
    {"turns going back", kHeader + "5 quit\n4 quit\n", 5, "turns must rise"},
    {"an unknown event", kHeader + "5 jump 1\n", 4, "unknown event"},
    {"a key event missing its state", kHeader + "5 keydown 97\n", 4, "takes 2 numbers"},
    {"a key symbol past SDL's last", kHeader + "5 keydown 99999 1\n", 4, "key symbol"},
    {"a key state other than 0 or 1", kHeader + "5 keyup 97 2\n", 4, "key state"},
    {"a signed number", kHeader + "5 keydown +97 1\n", 4, "key symbol"},
    {"mouse button 0", kHeader + "5 buttonup 10 10 0\n", 4, "mouse button"},
    {"a mouse position past 16 bits", kHeader + "5 buttonup 65536 10 1\n", 4, "x must be"},
    {"a mouse motion without its buttons", kHeader + "5 motion 10 10\n", 4, "takes 3 numbers"},
    {"a quit event written as other", kHeader + "5 other 12\n", 4, "written as \"quit\""},
    {"an event type past SDL's byte", kHeader + "5 other 256\n", 4, "event type"},
    {"an end before the last event", kHeader + "5 quit\n4 end 0000000000000000\n", 5, "before the last event"},
    {"an end far past the last event", kHeader + "5 quit\n4294967295 end 0000000000000000\n", 5,
     "the end comes 4294967290 turns after the last event, more than the 4320000 a replay may play on for"},
    {"an end far past the start, without events", kHeader + "4320001 end 0000000000000000\n", 4,
     "the end comes 4320001 turns after the last event"},
    {"an end digest that is not hexadecimal", kHeader + "5 quit\n5 end 00000000000000zz\n", 5, "end digest"},
    {"lines after the end", kHeader + "5 quit\n5 end 0000000000000000\n6 quit\n", 6, "follow the end"},
};

class BadReplayTest : public ::testing::TestWithParam<BadReplay>
{
};

TEST_P(BadReplayTest, IsRefusedAtItsLine)
{
    const BadReplay& bad = GetParam();
    Replay replay;
    const auto error = Read(bad.text, replay);
    // Fatal, since the checks below look into the error.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, bad.line);
    // Searches for a part, so the wording around it may change without touching the table.
    EXPECT_NE(error->message.find(bad.message), std::string::npos) << error->message;
}

// The index keeps the names unique even if two sentences came out alike.
INSTANTIATE_TEST_SUITE_P(Cases, BadReplayTest, ::testing::ValuesIn(kBadReplays),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

}  // namespace
