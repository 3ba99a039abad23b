// Playing a replay: its events come out at their turns and nowhere else,
// the turns to play stop before the event that ended the game, and the data
// check names the first file the two sides do not share.
#include <gtest/gtest.h>

#include "replay/ReplayPlayer.h"
#include "support/CaseName.h"

namespace {

// Replays are built in memory from events that hold only a turn and a type, and are then handed to
// CReplayEvents, where each Poll moves on by one turn whether or not an event comes out. The two
// player tests drive that loop, one for a fixed number of polls and one until Finished says stop.
// The data check needs no player: DataDifference compares one fixed recorded list with each case's
// list.
ReplayEvent At(std::uint32_t turn, Uint8 type)
{
    SDL_Event event{};
    event.type = type;
    return ReplayEvent{turn, event};
}

TEST(ReplayEventsTest, EachEventComesOutAtItsTurnOnly)
{
    Replay replay;
    replay.events = {At(2, SDL_KEYDOWN), At(3, SDL_KEYUP), At(6, SDL_QUIT)};
    CReplayEvents events(replay);
    std::vector<std::pair<std::uint32_t, Uint8>> seen;
    // The loop variable only counts polls. Turns are numbered from 1, so the second poll plays
    // turn 2 and the eighth leaves Turn() at 8. Polls 7 and 8 show that nothing comes out after
    // the last event.
    for (int turn = 0; turn < 8; ++turn) {
        SDL_Event event{};
        if (events.Poll(event)) seen.emplace_back(events.Turn(), event.type);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, Uint8>>{{2, SDL_KEYDOWN}, {3, SDL_KEYUP}, {6, SDL_QUIT}}));
    EXPECT_EQ(events.Turn(), 8u);
}

TEST(ReplayEventsTest, PlayStopsBeforeTheTurnThatEndedTheGame)
{
    Replay replay;
    replay.events = {At(2, SDL_KEYDOWN), At(6, SDL_KEYDOWN)};
    // The event of turn 6 ended the game, so turn 5 is the last to play although an event is still
    // listed after it.
    replay.end = ReplayEnd{6, 0};
    CReplayEvents events(replay);
    EXPECT_EQ(events.LastTurn(), 5u);
    int played = 0;
    for (; !events.Finished(); ++played) {
        SDL_Event event{};
        events.Poll(event);
    }
    EXPECT_EQ(played, 5);

    replay.end.reset();
    EXPECT_EQ(CReplayEvents(replay).LastTurn(), 6u) << "without an end, the last event is played";
    EXPECT_TRUE(CReplayEvents(Replay{}).Finished()) << "an empty replay has nothing to play";
}

struct DataCase
{
    const char* behaviour;
    std::vector<DataFileDigest> now;
    // Empty when both sides agree. The flag is true when the file was read for the recording but
    // cannot be read now.
    std::optional<DataDifferenceFound> differing;
};

// An empty digest marks a file that could not be read, and two empty ones agree. This list's order
// decides which file is named first: with tank.dat unreadable and x.bmp absent, tank.dat is named.
const std::vector<DataFileDigest> kRecorded = {{"data/windows.dat", 1}, {"data/tank.dat", 2}, {"data/x.bmp", std::nullopt}};

const DataCase kDataCases[] = {
    {"the same files in another order agree", {{"data/x.bmp", std::nullopt}, {"data/tank.dat", 2}, {"data/windows.dat", 1}}, std::nullopt},
    {"a changed file is named", {{"data/windows.dat", 1}, {"data/tank.dat", 3}, {"data/x.bmp", std::nullopt}},
     DataDifferenceFound{"data/tank.dat", false}},
    {"a file now readable is named", {{"data/windows.dat", 1}, {"data/tank.dat", 2}, {"data/x.bmp", 9}},
     DataDifferenceFound{"data/x.bmp", false}},
    {"a file no longer read is named", {{"data/windows.dat", 1}, {"data/x.bmp", std::nullopt}},
     DataDifferenceFound{"data/tank.dat", false}},
    {"a file read only now is named", {{"data/windows.dat", 1}, {"data/tank.dat", 2}, {"data/x.bmp", std::nullopt}, {"data/boat.dat", 4}},
     DataDifferenceFound{"data/boat.dat", false}},
    {"the first file, now unreadable, is named as unreadable", {{"data/windows.dat", std::nullopt}},
     DataDifferenceFound{"data/windows.dat", true}},
    {"a later file now unreadable is named as unreadable", {{"data/windows.dat", 1}, {"data/tank.dat", std::nullopt}},
     DataDifferenceFound{"data/tank.dat", true}},
};

class DataDifferenceTest : public ::testing::TestWithParam<DataCase>
{
};

TEST_P(DataDifferenceTest, NamesTheFirstFileNotShared)
{
    Replay replay;
    replay.dataFiles = kRecorded;
    EXPECT_EQ(DataDifference(replay, GetParam().now), GetParam().differing);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataDifferenceTest, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

}  // namespace
