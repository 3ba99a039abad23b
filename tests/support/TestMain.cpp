// The main() of every GoogleTest program here, in place of GoogleTest's own.
// Two ways a test can come out green without having run are closed:
// - a test that ends the process with exit() (a handler calling
//   std::exit(0) by mistake) would leave the program with status 0, which
//   counts as a pass; here it fails the program instead;
// - a skipped test passes, so with CI set (as CI sets it) a skip is turned
//   into a failure that says why the test skipped. Without CI the program
//   lists its skips at the end, one "skipped: test: reason" line each.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// The process running the tests while they run (0 before and after), and
/// the test whose body is running: a death test's forked child inherits
/// both and must still be free to exit.
pid_t g_runningPid = 0;
std::string g_runningTest;

class CExitGuard final : public ::testing::EmptyTestEventListener
{
    void OnTestProgramStart(const ::testing::UnitTest&) override { g_runningPid = getpid(); }
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        g_runningTest = std::string(info.test_suite_name()) + "." + info.name();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_runningTest.clear(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { g_runningPid = 0; }
};

/// An exit() while the tests run, in a test body or in a suite's set-up or
/// tear-down, fails the program whatever status it was given.
void FailExitDuringTests()
{
    if (g_runningPid != getpid()) return;
    const std::string where = g_runningTest.empty() ? "a test suite's set-up or tear-down" : g_runningTest;
    std::fprintf(stderr, "FAILED: %s ended the test program through exit() before the tests were over\n",
                 where.c_str());
    std::fflush(stderr);
    _exit(1);
}

/// A death test run by re-executing the program (the "threadsafe" style)
/// carries this flag; that child exists to end by its statement.
bool IsDeathTestChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
    }
    return false;
}

bool UnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

/// The reason a skipped test gave.
std::string SkipReason(const ::testing::TestResult& result)
{
    std::string reason;
    for (int p = 0; p < result.total_part_count(); ++p) {
        if (result.GetTestPartResult(p).skipped()) reason = result.GetTestPartResult(p).message();
    }
    return reason;
}

/// Under CI: a test that ends skipped fails instead. GoogleTest hands out
/// the end of a test to its listeners last one first, so this one, added
/// after the result printer, fails the test before it is printed.
class CSkipFails final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (info.result()->Skipped()) ADD_FAILURE() << "skipped, and CI is set: " << SkipReason(*info.result());
    }
};

/// "Suite.Test: reason" for every skipped test.
std::vector<std::string> Skips()
{
    std::vector<std::string> skips;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (info.should_run() && info.result()->Skipped()) {
                skips.push_back(std::string(suite.name()) + "." + info.name() + ": " + SkipReason(*info.result()));
            }
        }
    }
    return skips;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool deathTestChild = IsDeathTestChild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    if (UnderCi()) listeners.Append(new CSkipFails);
    if (!deathTestChild) {
        listeners.Append(new CExitGuard);
        std::atexit(FailExitDuringTests);
    }
    const int status = RUN_ALL_TESTS();
    for (const std::string& skip : Skips()) std::printf("skipped: %s\n", skip.c_str());
    return status;
}
