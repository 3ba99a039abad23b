// Playback rules on SDL's dummy driver, read from the trace of starts: one
// sound starts at most once in kRepeatTurns turns, at most kVoices play at
// once, and a sound that matters more takes the voice of one that matters
// less; muted, nothing starts.
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "defs/BoundedText.h"
#include "support/TestScreen.h"
#include "support/TestWorld.h"

namespace {

/// A WAV file of one second of a quiet tone, 16-bit mono at 44,100 Hz:
/// long enough to keep its voice busy through a test.
std::string SecondOfTone()
{
    constexpr int kFrames = 44100;
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string samples;
    for (int i = 0; i < kFrames; ++i) samples += u16(std::uint16_t(i % 100 < 50 ? 1000 : -1000));
    return "RIFF" + u32(36 + 2 * kFrames) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(44100) + u32(88200) + u16(2) +
           u16(16) + "data" + u32(2 * kFrames) + samples;
}

/// A sound system over a bank of one-second tones, tracing its starts.
class SoundSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string tone = SecondOfTone();
        for (const char* name : {"move", "attack", "stop", "shot", "hit", "made", "picked", "boom", "click"})
            folder.Write(std::string(name) + ".wav", tone);
        const std::string world = folder.Write(
            "world.dat", "title\n[sounds]\nordermove = \"" + File("move") + "\"\norderattack = \"" + File("attack") +
                             "\"\norderstop = \"" + File("stop") + "\"\nshot = \"" + File("shot") + "\"\nhit = \"" +
                             File("hit") + "\"\n");
        const std::string windows = folder.Write("windows.dat", "title\n[btnmove]\nsound = \"" + File("click") + "\"\n");
        CUnitType& type = *test.world.unitTypes[0];
        CopyText(type.soundFiles[kUnitSoundCreated], File("made").c_str());
        CopyText(type.soundFiles[kUnitSoundSelected], File("picked").c_str());
        CopyText(type.soundFiles[kUnitSoundDestroyed], File("boom").c_str());
        bank.Read(test.world, world.c_str(), windows.c_str(), kWindows);
        trace = folder.File("trace.txt");
    }

    std::string File(const char* name) const { return folder.File(std::string(name) + ".wav"); }

    /// Opens sound with the trace written to the test's folder.
    void Open(bool muted = false)
    {
        // The dummy driver mixes as a device would, with no device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("DUNMARCH_SOUND_TRACE", trace.c_str(), 1);
        const bool opened = sound.Open(bank, test.world.tileMap, SoundSettings{muted, 100});
        unsetenv("DUNMARCH_SOUND_TRACE");
        ASSERT_TRUE(opened) << "no audio on SDL's dummy driver";
        // The mixer stays open from test to test: nothing of an earlier
        // test may still hold a voice.
        Mix_HaltChannel(-1);
    }

    void Tell(GameEventKind kind) { sound.Happened(GameEvent{kind, 0, 0, 0}); }

    /// The file name (without folder) and voice of every start so far.
    std::vector<std::pair<std::string, int>> Starts() const
    {
        std::vector<std::pair<std::string, int>> starts;
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word;
            int voice = -1;
            std::string file;
            while (words >> word) {
                if (word == "voice") words >> voice;
                if (word == "sound") words >> file;
            }
            starts.emplace_back(file.substr(folder.Path().size() + 1), voice);
        }
        return starts;
    }

    static constexpr const char* kWindows[] = {"btnmove"};
    TempDir folder;
    TestWorld test{{"00"}};
    CSoundBank bank;
    CSoundSystem sound;
    std::string trace;
};

std::vector<std::string> Names(const std::vector<std::pair<std::string, int>>& starts)
{
    std::vector<std::string> names;
    for (const auto& start : starts) names.push_back(start.first);
    return names;
}

TEST_F(SoundSystemTest, ASoundStartsAtMostOnceInFiveTurns)
{
    Open();
    // Twenty tanks firing together are one shot.
    for (int tank = 0; tank < 20; ++tank) Tell(GameEventKind::shot);
    for (int turn = 1; turn < kRepeatTurns; ++turn) {
        sound.EndTurn();
        Tell(GameEventKind::shot);
    }
    EXPECT_EQ(Names(Starts()), std::vector<std::string>{"shot.wav"});
    sound.EndTurn();
    Tell(GameEventKind::shot);
    EXPECT_EQ(Names(Starts()), (std::vector<std::string>{"shot.wav", "shot.wav"}));
}

TEST_F(SoundSystemTest, WithEveryVoiceBusyOnlyASoundThatMattersMoreTakesOne)
{
    Open();
    // Six sounds fill the six voices: three acknowledgements, two of a
    // unit's life, one of the battle.
    for (GameEventKind kind : {GameEventKind::orderMove, GameEventKind::orderAttack, GameEventKind::orderStop,
                               GameEventKind::unitCreated, GameEventKind::unitSelected, GameEventKind::shot})
        Tell(kind);
    ASSERT_EQ(Starts().size(), std::size_t(kVoices));
    sound.ButtonPressed("btnmove");     // matters as little as the acknowledgements: not heard
    Tell(GameEventKind::hit);           // takes an acknowledgement's voice
    Tell(GameEventKind::unitDestroyed); // takes another one
    const auto starts = Starts();
    ASSERT_EQ(Names(starts), (std::vector<std::string>{"move.wav", "attack.wav", "stop.wav", "made.wav", "picked.wav",
                                                       "shot.wav", "hit.wav", "boom.wav"}));
    const std::vector<int> acknowledgementVoices = {starts[0].second, starts[1].second, starts[2].second};
    for (std::size_t i : {6u, 7u}) {
        EXPECT_NE(std::find(acknowledgementVoices.begin(), acknowledgementVoices.end(), starts[i].second),
                  acknowledgementVoices.end())
            << starts[i].first << " took voice " << starts[i].second;
    }
    EXPECT_NE(starts[6].second, starts[7].second);
}

TEST_F(SoundSystemTest, MutedNothingStartsUntilUnmuted)
{
    Open(true);
    Tell(GameEventKind::shot);
    sound.ButtonPressed("btnmove");
    EXPECT_TRUE(Starts().empty());
    sound.ToggleMute();
    Tell(GameEventKind::shot);
    EXPECT_EQ(Names(Starts()), std::vector<std::string>{"shot.wav"});
}

}  // namespace
