// Building the game screen: the window tree in its order with its classes,
// the world and maps wired to their windows, also without a window file.
#include "ui/ScreenBuilder.h"

#include <filesystem>
#include <functional>
#include <string>

#include "gfx/Font.h"
#include "gfx/TileMap.h"
#include "support/TestScreen.h"
#include "ui/BuiltScreen.h"
#include "ui/Buttons.h"
#include "ui/GameGlobals.h"
#include "ui/InputState.h"
#include "ui/MinimapPanel.h"
#include "ui/Playfield.h"
#include "ui/UnitInfoPanel.h"
#include "units/Orders.h"
#include "world/World.h"

namespace {

// A row pairs a window's name with its parent's name. A null parent marks the root, and the loop
// over the rows then skips the parent check.
struct TreeRow
{
    const char* name;
    const char* parent;
};

// The game screen's windows in building order, each with its parent.
const TreeRow kTree[] = {
    {"root", nullptr},          {"playfield", "root"},       {"statuspanel", "root"},
    {"minimap", "statuspanel"}, {"unitinfo", "statuspanel"}, {"btnshowmenu", "statuspanel"},
    {"btnattack", "statuspanel"}, {"btnmove", "statuspanel"}, {"btnstop", "statuspanel"},
    {"btnnewboat", "statuspanel"}, {"btnnewtank", "statuspanel"}, {"menu", "root"},
    {"btncancel", "menu"},      {"btnexit", "menu"},
};

// Tests call BuildIn first and then look at the globals it filled. Find and the g_ pointers hold
// nothing useful before that call.
class ScreenBuilderTest : public ScreenTest
{
protected:
    // GoogleTest runs this even after a failed ASSERT in the body, so a test that stops halfway
    // still releases its build before the next one starts.
    void TearDown() override { ReleaseBuiltScreen(); }

    /// BuildScreen with the working folder at the test's own folder.
    void BuildIn(const TempDir& folder)
    {
        // BuildScreen takes no path, so the test's folder is handed over as the working folder.
        // That setting belongs to the whole process, so the old one is kept and put back for the
        // tests that follow.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        // The target surface goes in through the global as well, so it has to be set before the
        // call.
        g_screen = screen;
        BuildScreen();
        std::filesystem::current_path(before);
    }

    // Searches down from g_root and gives null for an unknown name, so callers check the result
    // before they dereference it.
    static CWindow* Find(const char* name) { return g_root->FindByName(name); }
};

TEST_F(ScreenBuilderTest, WithoutWindowFileEveryWindowIsStillThereByName)
{
    // The folder stays empty, so there is no window file to read and the names checked below can
    // only come from the build itself.
    TempDir folder;
    BuildIn(folder);

    ASSERT_NE(g_root, nullptr);
    EXPECT_STREQ(g_root->name, "root");
    for (const TreeRow& row : kTree) {
        SCOPED_TRACE(row.name);
        CWindow* window = Find(row.name);
        // A fatal check, because the next step reads through the pointer.
        ASSERT_NE(window, nullptr);
        if (row.parent) {
            EXPECT_EQ(window->parent, Find(row.parent));
        }
    }
    ASSERT_NE(g_world, nullptr);
    ASSERT_NE(g_font, nullptr);
    ASSERT_NE(g_input, nullptr);
    EXPECT_EQ(g_input->selectedUnit, -1);
}

TEST_F(ScreenBuilderTest, ChildrenStandInTableOrderWithTheirClassesAndValues)
{
    TempDir folder;
    BuildIn(folder);

    // Walking parents before children in child order gives the table order.
    std::vector<std::string> order;
    // The lambda calls itself, which needs a named std::function type; with auto the name could
    // not be used inside its own initializer.
    std::function<void(CWindow*)> walk = [&](CWindow* window) {
        order.push_back(window->name);
        for (CWindow* child : window->children) walk(child);
    };
    walk(g_root);
    const std::vector<std::string> expected = {
        "root",       "playfield",  "statuspanel", "minimap",   "unitinfo",  "btnshowmenu", "btnattack",
        "btnmove",    "btnstop",    "btnnewboat",  "btnnewtank", "menu",     "btncancel",   "btnexit"};
    // Comparing whole lists catches a missing, an additional and a swapped window alike.
    EXPECT_EQ(order, expected);

    EXPECT_NE(dynamic_cast<CPlayfield*>(Find("playfield")), nullptr);
    EXPECT_NE(dynamic_cast<CUnitInfoPanel*>(Find("unitinfo")), nullptr);
    EXPECT_NE(dynamic_cast<CShowMenuButton*>(Find("btnshowmenu")), nullptr);
    EXPECT_NE(dynamic_cast<CCancelButton*>(Find("btncancel")), nullptr);
    EXPECT_NE(dynamic_cast<CExitButton*>(Find("btnexit")), nullptr);
    // The dynamic_cast gives null when the window has another class, so these five lines check the
    // class and fetch the typed pointer in one step.
    auto* attack = dynamic_cast<COrderButton*>(Find("btnattack"));
    auto* move = dynamic_cast<COrderButton*>(Find("btnmove"));
    auto* stop = dynamic_cast<CCommandButton*>(Find("btnstop"));
    auto* boat = dynamic_cast<CSpawnButton*>(Find("btnnewboat"));
    auto* tank = dynamic_cast<CSpawnButton*>(Find("btnnewtank"));
    // Stops the test before a null pointer from the casts above is read.
    ASSERT_TRUE(attack && move && stop && boat && tank);
    EXPECT_EQ(attack->orderCode, ORDER_ATTACK);
    EXPECT_EQ(move->orderCode, ORDER_MOVE);
    EXPECT_EQ(stop->orderCode, ORDER_STOP);
    // Type and tile differ between the two spawn buttons, 1 at (7, 7) against 0 at (5, 5), so
    // swapped table rows would show up here.
    EXPECT_EQ(boat->spawnType, 1);
    EXPECT_EQ(boat->spawnX, 7);
    EXPECT_EQ(boat->spawnY, 7);
    EXPECT_EQ(tank->spawnType, 0);
    EXPECT_EQ(tank->spawnX, 5);
    EXPECT_EQ(tank->spawnY, 5);

    EXPECT_EQ(g_world->tileMap->window, Find("playfield"));
    auto* panel = dynamic_cast<CMinimapPanel*>(Find("minimap"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->minimap, nullptr);
    EXPECT_EQ(panel->minimap->window, panel);
}

TEST_F(ScreenBuilderTest, WindowsAreLoadedFromTheirSectionsAndLinkedAfterwards)
{
    TempDir folder;
    std::filesystem::create_directory(folder.File("data"));
    // The unitinfo keys stand in another order than those of the other sections, and the buttons
    // have no section at all.
    folder.Write("data/windows.dat",
                 "test screen\n"
                 "[root]\nx = 0\ny = 0\nw = 640\nh = 480\nvisible = 1\nframecount = 0\n"
                 "[statuspanel]\nx = 480\ny = 10\nw = 160\nh = 470\nvisible = 1\nframecount = 0\n"
                 "[unitinfo]\nh = 128\nw = 128\ny = 20\nx = 16\nvisible = 1\nframecount = 0\n"
                 "[menu]\nx = 200\ny = 150\nw = 240\nh = 100\nvisible = 0\nframecount = 0\n");
    // The second line gives width 3 and height 2; two rows of three groups with four numbers each
    // follow.
    folder.Write("data/map.gem", "map\n3 2\n0 5 0 0  0 5 0 0  0 5 0 0\n0 5 0 0  0 5 0 0  0 5 0 0\n");
    BuildIn(folder);

    CWindow* info = Find("unitinfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->w, 128);
    EXPECT_EQ(info->parent, Find("statuspanel"));
    // The panel's own place plus its parent's: 480 + 16 = 496 across and 10 + 20 = 30 down, with
    // the root at 0, 0. A link lost while loading would give 16 and 20.
    EXPECT_EQ(info->GetAbsX(), 496);
    EXPECT_EQ(info->GetAbsY(), 30);
    EXPECT_FALSE(Find("menu")->visible);
    EXPECT_EQ(Find("btnexit")->parent, Find("menu"));  // no section, still linked
    EXPECT_EQ(g_world->tileMap->width, 3);
    EXPECT_EQ(g_world->tileMap->height, 2);
}

}  // namespace
