// The recorder: every turn with an event gets its line at once (so a game
// killed mid-way keeps it), and the end line is written only when the last
// turn had the event that ended the game.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "replay/StateDigest.h"
#include "support/DigestGame.h"
#include "support/TestScreen.h"
#include "units/Orders.h"

namespace {

/// Hands out an event in the turns listed, nothing in the others.
class CScriptedEvents final : public CEventSource
{
public:
    explicit CScriptedEvents(std::vector<bool> turns) : turns(std::move(turns)) {}
    bool Poll(SDL_Event& event) override
    {
        const bool has = next < turns.size() && turns[next];
        ++next;
        if (has) {
            event = SDL_Event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = SDLK_F5;
        }
        return has;
    }

private:
    std::vector<bool> turns;
    std::size_t next = 0;
};

Replay ReadBack(const std::string& path)
{
    std::ifstream in(path);
    Replay replay;
    const auto error = ReadReplay(in, replay);
    EXPECT_FALSE(error) << (error ? error->message : "");
    return replay;
}

void PollTurns(CEventSource& source, int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        SDL_Event event;
        source.Poll(event);
    }
}

TEST(ReplayRecorderTest, LinesAreInTheFileAsSoonAsTheirTurnIsPolled)
{
    DigestGame game;
    TempDir folder;
    CScriptedEvents script({false, true, false, true});
    CReplayRecorder recorder(script);
    ASSERT_TRUE(recorder.Open(folder.File("game.replay").c_str()));
    const std::uint64_t atOpen = StateDigest();
    PollTurns(recorder, 3);
    // The game goes on after the first event, and the last one changes it
    // once more before the game ends: the end line holds the state just
    // before that last event was handled, not the state of any other turn.
    game.test.world.units[1].health -= 5;
    const std::uint64_t beforeLastEvent = StateDigest();
    PollTurns(recorder, 1);
    game.input.pendingOrder = ORDER_ATTACK;
    ASSERT_NE(beforeLastEvent, atOpen);
    ASSERT_NE(StateDigest(), beforeLastEvent);
    const Replay before = ReadBack(folder.File("game.replay"));
    ASSERT_EQ(before.events.size(), 2u);
    EXPECT_EQ(before.events[0].turn, 2u);
    EXPECT_EQ(before.events[1].turn, 4u);
    EXPECT_EQ(before.events[1].event.key.keysym.sym, SDLK_F5);
    EXPECT_FALSE(before.end);

    recorder.Close();
    const Replay after = ReadBack(folder.File("game.replay"));
    ASSERT_TRUE(after.end);
    EXPECT_EQ(after.end->turn, 4u) << "the event of the last turn ended the game";
    EXPECT_EQ(after.end->digest, beforeLastEvent);
}

TEST(ReplayRecorderTest, AnEndAfterATurnWithoutEventIsNotWritten)
{
    TempDir folder;
    CScriptedEvents script({true, false});
    CReplayRecorder recorder(script);
    ASSERT_TRUE(recorder.Open(folder.File("game.replay").c_str()));
    PollTurns(recorder, 2);
    recorder.Close();
    EXPECT_FALSE(ReadBack(folder.File("game.replay")).end);
}

TEST(ReplayRecorderTest, AGameStoppedBetweenTurnsEndsInTheTurnAfterTheLastOnePlayed)
{
    // The end is the turn that never ran, with the state it would have
    // begun with, whether or not the last turn played had an event.
    for (const std::vector<bool>& turns : {std::vector<bool>{true, false, false}, std::vector<bool>{false, true}}) {
        TempDir folder;
        CScriptedEvents script(turns);
        CReplayRecorder recorder(script);
        ASSERT_TRUE(recorder.Open(folder.File("game.replay").c_str()));
        PollTurns(recorder, int(turns.size()));
        recorder.CloseBeforeNextTurn();
        const Replay replay = ReadBack(folder.File("game.replay"));
        ASSERT_TRUE(replay.end);
        EXPECT_EQ(replay.end->turn, turns.size() + 1);
        EXPECT_EQ(replay.end->digest, StateDigest());
        EXPECT_EQ(replay.events.size(), 1u);
    }
}

TEST(ReplayRecorderTest, AFileThatCannotBeMadeIsRefused)
{
    CScriptedEvents script({});
    CReplayRecorder recorder(script);
    EXPECT_FALSE(recorder.Open("/nonexistent-folder/game.replay"));
}

}  // namespace
