// The main loop's turn: frame pacing, the quit filter, the scroll and unit
// steps, the redraw rule and the error report. The SDL start-up failures
// are exercised end to end, where a fresh process can fail to start SDL.
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainLoop.h"
#include "app/StopSignals.h"
#include "defs/Log.h"
#include "gfx/TileMap.h"
#include "support/TestScreen.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/Window.h"
#include "world/World.h"

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A clock that only moves when the test (or a wait) moves it.
struct FakeClock
{
    static Uint32 GetTicks() { return now; }
    static void Delay(Uint32 milliseconds)
    {
        waits.push_back(milliseconds);
        now += milliseconds;
    }
    static inline Uint32 now = 0;
    static inline std::vector<Uint32> waits;
};
constexpr FrameClock kFakeClock{FakeClock::GetTicks, FakeClock::Delay};

/// The waits of turns that each work `work` ms; 0 for a turn that did not wait.
std::vector<Uint32> WaitsOfTurns(Uint32 work, int turns)
{
    g_nextFrameTime = 0;
    FakeClock::now = 1000;
    std::vector<Uint32> waits;
    for (int turn = 0; turn < turns; ++turn) {
        FakeClock::waits.clear();
        WaitFrame(kFakeClock);
        waits.push_back(FakeClock::waits.empty() ? 0 : FakeClock::waits.front());
        EXPECT_LE(FakeClock::waits.size(), 1u);
        FakeClock::now += work;
    }
    return waits;
}

TEST(WaitFrame, TurnsAlternateBetweenWaitingAndNot)
{
    using Waits = std::vector<Uint32>;
    // The first turn never waits; then one turn waits 20 - w, the next not at all.
    EXPECT_EQ(WaitsOfTurns(0, 5), (Waits{0, 20, 0, 20, 0}));
    EXPECT_EQ(WaitsOfTurns(5, 5), (Waits{0, 15, 0, 15, 0}));
    EXPECT_EQ(WaitsOfTurns(19, 5), (Waits{0, 1, 0, 1, 0}));
    EXPECT_EQ(WaitsOfTurns(20, 4), (Waits{0, 0, 0, 0}));
    EXPECT_EQ(WaitsOfTurns(35, 4), (Waits{0, 0, 0, 0}));
}

TEST(WaitFrame, WithNoWorkTwoTurnsStartEvery20Milliseconds)
{
    WaitsOfTurns(0, 0);
    std::vector<Uint32> starts;
    for (int turn = 0; turn < 6; ++turn) {
        WaitFrame(kFakeClock);
        starts.push_back(FakeClock::now - 1000);
    }
    EXPECT_EQ(starts, (std::vector<Uint32>{0, 20, 20, 40, 40, 60}));
}

TEST(QuitFilter, SwallowsOnlyTheFirstQuitRequest)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;

    g_firstQuit = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(QuitFilter(&key), 1);
    EXPECT_EQ(QuitFilter(&quit), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Quit event filtered out -- try again.\n");
    EXPECT_FALSE(g_firstQuit);

    testing::internal::CaptureStdout();
    EXPECT_EQ(QuitFilter(&quit), 1);
    EXPECT_EQ(QuitFilter(&key), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ErrorReport, PartsBackToBackOnOneLineEchoedOnlyWhileAsked)
{
    TempDir dir;
    g_logFile.open(dir.File("logfile.log"), std::ios::out | std::ios::trunc);

    g_echoToStdout = false;
    testing::internal::CaptureStdout();
    ErrorReport("two ", "parts");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(FileText(dir.File("logfile.log")), "two parts\n");  // flushed at once

    g_echoToStdout = true;
    testing::internal::CaptureStdout();
    ErrorReport("three", " parts \"", "\"");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "three parts \"\"\n");
    g_echoToStdout = false;
    g_logFile.close();
    EXPECT_EQ(FileText(dir.File("logfile.log")), "two parts\nthree parts \"\"\n");
}

/// A world with a tile map of 32x32 tiles drawn into a window, and the input
/// state, installed in the globals.
class ScrollTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_world = &world;
        g_input = &input;
        map.frameWidth = 32;
        map.frameHeight = 32;
        map.window = &window;
        window.w = 330;  // ten whole tiles across and down
        window.h = 320;
    }
    void TearDown() override
    {
        g_world = nullptr;
        g_input = nullptr;
    }

    CWorld world;
    CTileMap& map = *world.tileMap;
    CWindow window{nullptr};
    CInputState input;
};

TEST_F(ScrollTest, ViewMovesOnlyWhileBothAxesStayInsideTheMap)
{
    const struct {
        const char* what;
        int width, height;  // map size in cells
        int x, y;           // scroll before
        int dx, dy;
        int newX, newY;     // scroll after
    } cases[] = {
        {"right", 20, 20, 9, 3, 1, 0, 10, 3},
        {"right, last column shown", 20, 20, 10, 3, 1, 0, 10, 3},
        {"left edge", 20, 20, 0, 3, -1, 0, 0, 3},
        {"down", 20, 20, 3, 9, 0, 1, 3, 10},
        {"bottom edge", 20, 20, 3, 10, 0, 1, 3, 10},
        {"top edge", 20, 20, 3, 0, 0, -1, 3, 0},
        {"diagonal", 20, 20, 3, 3, 1, -1, 4, 2},
        {"diagonal at right edge stops both", 20, 20, 10, 3, 1, 1, 10, 3},
        {"diagonal at top edge stops both", 20, 20, 3, 0, -1, -1, 3, 0},
        {"narrower than the view: not even down", 5, 30, 0, 0, 0, 1, 0, 0},
        {"lower than the view: not even right", 30, 5, 0, 0, 1, 0, 0, 0},
        {"exactly as wide: down", 10, 30, 0, 0, 0, 1, 0, 1},
        {"exactly as wide: not right", 10, 30, 0, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map.width = c.width;
        map.height = c.height;
        map.scrollX = c.x;
        map.scrollY = c.y;
        input.scrollDx = c.dx;
        input.scrollDy = c.dy;
        ScrollStep();
        EXPECT_EQ(map.scrollX, c.newX);
        EXPECT_EQ(map.scrollY, c.newY);
        EXPECT_EQ(map.viewColumns, 10);
        EXPECT_EQ(map.viewRows, 10);
    }
}

TEST_F(ScrollTest, HeldDirectionStopsAtTheMapsLastColumn)
{
    map.width = 25;
    map.height = 25;
    input.scrollDx = 1;
    for (int turn = 0; turn < 40; ++turn) ScrollStep();
    EXPECT_EQ(map.scrollX + map.viewColumns - 1, map.width - 1);
}

TEST_F(ScrollTest, NothingToScrollIsSkipped)
{
    map.width = 20;
    map.height = 20;
    input.scrollDx = 1;
    map.window = nullptr;
    ScrollStep();
    map.window = &window;
    map.frameWidth = 0;  // no tile sheet loaded
    ScrollStep();
    EXPECT_EQ(map.scrollX, 0);

    g_world = nullptr;
    ScrollStep();
    UnitStep();
    RedrawScreen();  // no root
    g_input = nullptr;
    ScrollStep();
}

TEST_F(ScrollTest, UnitStepSkipsFreeSlotsAndUnitsRemovedDuringTheWalk)
{
    for (int i = 0; i < 5; ++i) {
        world.units.emplace_back(&world, 0);
        world.units.back().index = i;
    }
    world.units[1].typeIndex = -1;  // a free slot
    static std::vector<int> updated;
    updated.clear();
    UnitStep([](CUnit& unit) {
        updated.push_back(unit.index);
        if (unit.index == 2) g_world->RemoveUnit(3);  // kills a later unit
        return true;
    });
    EXPECT_EQ(updated, (std::vector<int>{0, 2, 4}));
}

/// A root window that counts how often the tree is drawn.
class CountingWindow : public CWindow
{
public:
    using CWindow::CWindow;
    void DrawTree() override { ++draws; }
    int draws = 0;
};

class TurnTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SDL_Event stale;
        while (SDL_PollEvent(&stale)) {
        }
        g_screen = screen;
        g_root = &root;
        g_world = &world;
        g_input = &input;
        world.tileMap->frameWidth = world.tileMap->frameHeight = 32;
        world.tileMap->width = world.tileMap->height = 40;
        world.tileMap->window = &root;
        root.w = 320;
        root.h = 320;
    }
    void TearDown() override
    {
        g_screen = nullptr;
        g_root = nullptr;
        g_world = nullptr;
        g_input = nullptr;
    }
    static void Push(Uint8 type)
    {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    CountingWindow root{nullptr};
    CWorld world;
    CInputState input;
};

TEST_F(TurnTest, ScreenIsRedrawnOnlyOnceTheQueueIsEmpty)
{
    for (int i = 0; i < 3; ++i) Push(SDL_USEREVENT);
    for (int turn = 0; turn < 3; ++turn) RunTurn(kFakeClock);
    EXPECT_EQ(root.draws, 0);
    RunTurn(kFakeClock);
    EXPECT_EQ(root.draws, 1);
    EXPECT_EQ(root.updateRect.x, 0);
    EXPECT_EQ(root.updateRect.y, 0);
    EXPECT_EQ(root.updateRect.w, 640);
    EXPECT_EQ(root.updateRect.h, 480);
}

TEST_F(TurnTest, KeyOfTheTurnScrollsInTheSameTurn)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_DOWN;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    RunTurn(kFakeClock);
    EXPECT_EQ(input.scrollDy, 1);
    EXPECT_EQ(world.tileMap->scrollY, 1);
    RunTurn(kFakeClock);  // held: one tile per turn
    EXPECT_EQ(world.tileMap->scrollY, 2);
}

/// Hands out one down-arrow press, then nothing; SDL's queue stays unread.
class CArrowOnce final : public CEventSource
{
public:
    bool Poll(SDL_Event& event) override
    {
        if (given) return false;
        given = true;
        event = SDL_Event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_DOWN;
        return true;
    }
    bool given = false;
};

/// Counts the redraws of turns without an event.
struct IdleRedraws
{
    static void Count() { ++count; }
    static inline int count = 0;
};

TEST_F(TurnTest, TurnTakesItsEventFromTheSourceAndRedrawsThroughTheGivenCall)
{
    Push(SDL_USEREVENT);
    CArrowOnce arrow;
    IdleRedraws::count = 0;
    RunTurn(kFakeClock, arrow, IdleRedraws::Count);
    EXPECT_EQ(world.tileMap->scrollY, 1);
    EXPECT_EQ(IdleRedraws::count, 0);
    RunTurn(kFakeClock, arrow, IdleRedraws::Count);
    EXPECT_EQ(IdleRedraws::count, 1) << "the source had no event, whatever SDL's queue holds";
    EXPECT_EQ(root.draws, 0);
}

TEST_F(TurnTest, QuitReachingTheLoopEndsTheProcessWithStatusZero)
{
    // Events pushed by the program do not pass through the quit filter. The
    // child runs in a fresh process, not a fork of one with SDL's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Push(SDL_QUIT);
            RunTurn(kFakeClock);
        },
        testing::ExitedWithCode(0), "");
}

/// Ends the process with status 7 when a turn asks it for an event.
class CExitWhenPolled final : public CEventSource
{
public:
    bool Poll(SDL_Event&) override { std::exit(7); }
};

TEST_F(TurnTest, AStopSignalEndsTheProcessBeforeTheTurnTakesItsEvent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CExitWhenPolled polled;
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        EXPECT_EXIT(
            {
                CatchStopSignals();
                std::raise(signal);
                // Still running: the handler only noted the signal.
                RunTurn(kFakeClock, polled, IdleRedraws::Count);
            },
            testing::ExitedWithCode(status), "")
            << "signal " << signal;
    }
}

}  // namespace
