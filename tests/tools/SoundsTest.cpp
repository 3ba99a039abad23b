// datagen's sound effects: the files the build made are what datagen makes
// again, each a 16-bit PCM mono WAV at 44,100 Hz that the game's own loader
// takes, short, audible and below full scale.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Sounds.h"
#include "audio/SoundFile.h"
#include "support/TestScreen.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

TEST(Sounds, DatagenMakesTheBuildsBytesAgainAndEachIsAShortQuiet16BitMonoWav)
{
    TempDir first;
    TempDir second;
    const fs::path tool = fs::path(DUNMARCH_RUN_DIR) / "tools" / "datagen";
    ASSERT_EQ(std::system((tool.string() + " --sounds " + first.Path()).c_str()), 0);
    ASSERT_EQ(std::system((tool.string() + " --sounds " + second.Path()).c_str()), 0);
    ASSERT_FALSE(SoundFileNames().empty());
    for (const char* name : SoundFileNames()) {
        SCOPED_TRACE(name);
        const std::string made = ReadFile(first.File(name));
        ASSERT_GT(made.size(), 44u);
        EXPECT_TRUE(made == ReadFile(second.File(name)));
        EXPECT_TRUE(made == ReadFile(fs::path(DUNMARCH_RUN_DIR) / "data" / "sounds" / name));

        EXPECT_EQ(made.substr(0, 4), "RIFF");
        EXPECT_EQ(Little(made, 4, 4), made.size() - 8);
        EXPECT_EQ(made.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Little(made, 20, 2), 1u);      // PCM
        EXPECT_EQ(Little(made, 22, 2), 1u);      // mono
        EXPECT_EQ(Little(made, 24, 4), 44100u);  // frames per second
        EXPECT_EQ(Little(made, 34, 2), 16u);     // bits per sample
        EXPECT_EQ(made.substr(36, 4), "data");
        const std::uint32_t frames = Little(made, 40, 4) / 2;
        EXPECT_EQ(44u + frames * 2u, made.size());
        EXPECT_LE(frames, 44100u);  // at most a second
        EXPECT_EQ(SoundFileProblem(first.File(name).c_str()), "");

        int peak = 0;
        for (std::uint32_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(int(std::int16_t(Little(made, 44 + 2 * i, 2)))));
        // Loud enough to hear, with room for a handful playing together.
        EXPECT_GT(peak, 6000);
        EXPECT_LE(peak, 9831);
        // No click at the end.
        EXPECT_EQ(std::int16_t(Little(made, made.size() - 2, 2)), 0);
    }
}

TEST(Sounds, AnUnknownNameMakesNoSound)
{
    EXPECT_TRUE(MakeSound("nosuch.wav").samples.empty());
}

}  // namespace
