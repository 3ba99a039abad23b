// A short game of the real binary under valgrind's memcheck: no invalid
// read or write and no use of an uninitialised value, in the game or in
// what it hands to SDL.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "robustness/GameRun.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

const std::string kDefaultData = std::string(DUNMARCH_RUN_DIR) + "/data";

TEST(Memcheck, ShortGameHasNoMemoryErrors)
{
    if (std::system("valgrind --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "valgrind is not installed";
    TempDir folder;
    fs::copy(kDefaultData, folder.File("data"), fs::copy_options::recursive);
    // Leaks are not checked: the game keeps everything it builds until the
    // process ends, by design.
    const std::vector<std::string> valgrind = {
        "valgrind", "--tool=memcheck", "--error-exitcode=99", "--track-origins=yes", "--leak-check=no",
        "--trace-children=no",
    };
    const GameRunResult run = RunGame(folder.Path(), PlayerScript(kDefaultData + "/windows.dat"), valgrind, 300);
    ASSERT_TRUE(run.PlayedThrough()) << run.Describe();
    EXPECT_NE(run.output.find("ERROR SUMMARY: 0 errors"), std::string::npos) << run.output;
}

}  // namespace
