// The window base class: mouse routing, drawing of the tree, lookup by
// name, absolute position and loading from a window definition file.
#include "ui/Window.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/BoundedText.h"
#include "support/TestScreen.h"

namespace {

/// A window that writes every Draw and OnMouse call it gets into a log
/// shared with its siblings, then does what the base class does.
class CRecorder : public CWindow
{
public:
    // The log is held by reference, so the vector must outlive the recorder; the label is copied
    // into a string.
    CRecorder(SDL_Surface* target, std::vector<std::string>& log, const char* label)
        : CWindow(target), log(log), label(label)
    {
    }

    void Draw() override
    {
        // The entry is written before the base class runs, so a window stands in the log ahead of
        // whatever its base call leads to.
        log.push_back(label + " draw");
        CWindow::Draw();
    }

    void OnMouse(int mx, int my, const SDL_MouseButtonEvent* event) override
    {
        // The position is logged as it arrives, already relative to this window, and before the
        // base class can reject it. An entry therefore means that the click was passed here, not
        // that it lay inside.
        log.push_back(label + " " + std::to_string(mx) + "," + std::to_string(my));
        CWindow::OnMouse(mx, my, event);
    }

private:
    std::vector<std::string>& log;
    std::string label;
};

// Sets name, place and size directly, without a definition file. The casts match the 16-bit
// fields, so values beyond their range would wrap.
void Place(CWindow& window, const char* name, int x, int y, int w, int h, bool visible = true)
{
    CopyText(window.name, name);
    window.x = Sint16(x);
    window.y = Sint16(y);
    window.w = Uint16(w);
    window.h = Uint16(h);
    window.visible = visible;
}

class WindowTest : public ScreenTest
{
protected:
    /// What the screen shows for a colour given as 0xRRGGBB.
    Uint32 Shown(Uint32 rgb) const
    {
        // The colour goes through the screen's pixel format and back, because a format with fewer
        // bits per channel changes the value. Pixels read from the screen are compared with this
        // result.
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(SDL_MapRGB(screen->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)),
                   screen->format, &r, &g, &b);
        return Uint32(r) << 16 | Uint32(g) << 8 | b;
    }

    std::vector<std::string> log;
    // Zeroed, since these tests only need an event to pass along; the position travels in the
    // separate arguments.
    SDL_MouseButtonEvent click{};
};

TEST_F(WindowTest, ClicksOnTheLeftColumnTopRowOrPastTheSizeAreIgnored)
{
    struct Click
    {
        int x, y;
        const char* reachesChild;  // null: the parent ignores the click
    };
    // In a parent of 10 by 8 the accepted range is 1 to 9 across and 1 to 7 down. The child sits
    // at (2, 3), so (1, 1) arrives as -1, -2 and (9, 7) as 7, 4.
    const Click clicks[] = {{0, 4, nullptr},  {4, 0, nullptr},   {10, 4, nullptr}, {4, 8, nullptr},
                            {-1, 4, nullptr}, {1, 1, "c -1,-2"}, {9, 7, "c 7,4"}};
    for (const Click& c : clicks) {
        // Fresh windows for each click, so a case cannot depend on the one before it.
        CWindow parent(screen);
        Place(parent, "parent", 50, 60, 10, 8);
        CRecorder child(screen, log, "c");
        Place(child, "child", 2, 3, 100, 100);
        parent.AddChild(&child);
        log.clear();
        parent.OnMouse(c.x, c.y, &click);
        if (c.reachesChild) {
            EXPECT_EQ(log, std::vector<std::string>{c.reachesChild}) << c.x << "," << c.y;
        } else {
            EXPECT_TRUE(log.empty()) << c.x << "," << c.y;
        }
    }
}

TEST_F(WindowTest, OverlappingChildrenBothGetTheClickInTheOrderAdded)
{
    CWindow root(screen);
    Place(root, "root", 0, 0, 640, 480);
    CRecorder first(screen, log, "first");
    Place(first, "first", 10, 10, 50, 50);
    CRecorder second(screen, log, "second");
    Place(second, "second", 20, 5, 50, 50);
    CRecorder grandchild(screen, log, "grandchild");
    Place(grandchild, "grandchild", 4, 4, 10, 10);
    root.AddChild(&first);
    root.AddChild(&second);
    first.AddChild(&grandchild);

    // The click at (25, 20) reaches first as 25 - 10, 20 - 10 and its child as 15 - 4, 10 - 4,
    // before second gets 25 - 20, 20 - 5. The whole subtree of one child is served before the next
    // sibling.
    root.OnMouse(25, 20, &click);
    EXPECT_EQ(log, (std::vector<std::string>{"first 15,10", "grandchild 11,6", "second 5,15"}));
}

TEST_F(WindowTest, AHiddenWindowHidesItsWholeSubtreeButTheRootIsAlwaysDrawn)
{
    CRecorder root(screen, log, "root");
    Place(root, "root", 0, 0, 640, 480, false);
    CRecorder hidden(screen, log, "hidden");
    Place(hidden, "hidden", 0, 0, 640, 480, false);
    CRecorder below(screen, log, "below");
    // Visible itself, so only its hidden parent can keep it out of the log.
    Place(below, "below", 0, 0, 640, 480);
    CRecorder shown(screen, log, "shown");
    Place(shown, "shown", 0, 0, 640, 480);
    root.AddChild(&hidden);
    hidden.AddChild(&below);
    root.AddChild(&shown);

    root.DrawTree();
    EXPECT_EQ(log, (std::vector<std::string>{"root draw", "shown draw"}));
    log.clear();
    // The hidden root still passes the click on when called directly. A parent checks the visible
    // flag of its children, which is why nothing is logged for hidden or below.
    root.OnMouse(100, 100, &click);
    EXPECT_EQ(log, (std::vector<std::string>{"root 100,100", "shown 100,100"}));
}

TEST_F(WindowTest, FindByNameSearchesDepthFirstIncludingHiddenWindows)
{
    CWindow root(screen), hidden(screen), deep(screen), later(screen);
    Place(root, "root", 0, 0, 640, 480);
    Place(hidden, "menu", 0, 0, 10, 10, false);
    Place(deep, "twin", 0, 0, 10, 10);
    Place(later, "twin", 0, 0, 10, 10);
    root.AddChild(&hidden);
    hidden.AddChild(&deep);
    // The second twin is a direct child of the root but is added after the menu. A level-by-level
    // search would find it first; depth first finds the one inside the menu.
    root.AddChild(&later);

    EXPECT_EQ(root.FindByName("root"), &root);
    EXPECT_EQ(root.FindByName("menu"), &hidden);
    EXPECT_EQ(root.FindByName("twin"), &deep);
    // Names are compared with case.
    EXPECT_EQ(root.FindByName("Twin"), nullptr);
    EXPECT_EQ(root.FindByName("nowhere"), nullptr);
}

// A section per order of keys; each must give x 12, y -4, w 30, h 20.
constexpr const char* kLayout =
    "#layout\n"
    "[inorder]\nx = 12\ny = -4\nw = 30\nh = 20\nvisible = 1\nframecount = 0\n"
    "[reversed]\n# the keys backwards, among others\nframecount = 0\nvisible = 3\nh = 20\n\nw = 30\n"
    "other = 5\ny = -4\nx = 12\n"
    "[cut]\nx = 65548\ny = 65532\nw = 65566\nh = -65516\nvisible = 1\nframecount = 0\n"
    "[noh]\nx = 1\ny = 2\nw = 3\nvisible = 1\nframecount = 0\n"
    "[next]\nh = 9\n";

TEST_F(WindowTest, SectionKeysLoadInAnyOrderAndAreCutTo16Bits)
{
    // The cut section holds the same values off by 65536: 65548 gives 12, 65532 gives -4, 65566
    // gives 30 and -65516 gives 20. The reversed one has visible = 3, which counts as true.
    for (const char* section : {"inorder", "reversed", "cut"}) {
        std::istringstream reader(kLayout);
        CWindow window(screen);
        EXPECT_TRUE(window.LoadSection(reader, section)) << section;
        EXPECT_STREQ(window.name, section);
        EXPECT_EQ(window.x, 12) << section;
        EXPECT_EQ(window.y, -4) << section;
        EXPECT_EQ(window.w, 30) << section;
        EXPECT_EQ(window.h, 20) << section;
        EXPECT_TRUE(window.visible) << section;
        // A section with framecount = 0 gets a blank instead of image frames.
        EXPECT_NE(window.blank, nullptr) << section;
    }
}

TEST_F(WindowTest, TheLoadStopsAtTheFirstMissingKey)
{
    TempDir folder;
    // The + 8 skips the layout's own first line, seven characters and the line break, so the four
    // loose keys land between that line and the first section.
    const std::string file =
        folder.Write("windows.dat", std::string("#layout\nx = 70\ny = 71\nw = 72\nh = 73\n") + (kLayout + 8));

    CWindow window(screen);
    // The values 40 to 43 serve as marks: whatever still shows them afterwards was not touched by
    // the load.
    Place(window, "before", 40, 41, 42, 43, false);
    // The section has x, y and w but no h. Those three are taken, then the load stops, so visible
    // stays false although the section says 1, and no blank is made.
    EXPECT_TRUE(window.Load(file.c_str(), "noh")) << "only an unopened file fails the load";
    EXPECT_STREQ(window.name, "noh");
    EXPECT_EQ(window.x, 1);
    EXPECT_EQ(window.y, 2);
    EXPECT_EQ(window.w, 3);
    EXPECT_EQ(window.h, 43) << "the h of the next section is not this one's";
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.blank, nullptr);

    CWindow orphan(screen);
    Place(orphan, "before", 40, 41, 42, 43);
    // A missing section also returns true, so the return value alone does not tell whether
    // anything was loaded.
    EXPECT_TRUE(orphan.Load(file.c_str(), "absent"));
    EXPECT_EQ(orphan.x, 40) << "keys outside every section belong to no window";
    EXPECT_EQ(orphan.h, 43);

    CWindow unopened(screen);
    Place(unopened, "statuspanel", 40, 41, 42, 43);
    CWindow parent(screen);
    // Linked before the load, so that the parent pointer can show whether a failed open changes
    // the window.
    parent.AddChild(&unopened);
    EXPECT_FALSE(unopened.Load(folder.File("missing.dat").c_str(), "inorder"));
    EXPECT_STREQ(unopened.name, "statuspanel");
    EXPECT_EQ(unopened.parent, &parent) << "nothing changes when the file cannot be opened";
    parent.AddChild(&window);
    // A load from a file that opens resets the parent, even to one set just before. Windows must
    // therefore be loaded first and linked afterwards.
    EXPECT_TRUE(window.Load(file.c_str(), "inorder"));
    EXPECT_EQ(window.parent, nullptr);
}

// Adds a two-frame bitmap on disk and a builder for sections that name it, for the tests that load
// and draw images.
class WindowImageTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Two frames of 6x4 side by side: red, then green.
        SDL_Surface* sheet = MakeSurface(12, 4, 0xFF0000);
        Fill(sheet, 6, 0, 6, 4, 0x00FF00);
        bitmap = folder.File("button.bmp");
        SaveBmp(sheet, bitmap);
        // The tests read the bitmap back from the file, so the surface is no longer needed and is
        // freed here.
        SDL_FreeSurface(sheet);
    }

    // The palette text goes in as given, without added quotes, so a test can pass a quoted name, a
    // bare one or an empty pair of quotes.
    std::string Section(const char* name, const std::string& palette) const
    {
        return std::string("[") + name + "]\nx = 100\ny = 20\nw = 6\nh = 4\nvisible = 1\nframecount = 2\n" +
               "palette = " + palette + "\n";
    }

    // A member rather than a local of SetUp, so the folder with the bitmap lasts until the test is
    // over.
    TempDir folder;
    std::string bitmap;
};

TEST_F(WindowImageTest, APaletteWindowTwoLevelsDownIsDrawnAtTheSumOfThePositions)
{
    const std::string file = folder.Write("windows.dat", "#layout\n" + Section("button", "\"" + bitmap + "\""));
    CWindow root(screen), panel(screen), button(screen);
    Place(root, "root", 5, 7, 640, 480);
    Place(panel, "panel", 10, -3, 200, 200);
    ASSERT_TRUE(button.Load(file.c_str(), "button"));
    ASSERT_EQ(button.appearance.frameCount, 2);
    EXPECT_EQ(button.blank, nullptr);
    root.AddChild(&panel);
    panel.AddChild(&button);
    // Three levels add up: 5 + 10 + 100 = 115 across and 7 - 3 + 20 = 24 down.
    EXPECT_EQ(button.GetAbsX(), 115);
    EXPECT_EQ(button.GetAbsY(), 24);

    root.DrawTree();
    EXPECT_EQ(PixelRgb(screen, 115, 24), Shown(0xFF0000));
    // A frame of 6 by 4 from (115, 24) ends at (120, 27). The pixels just outside stay black; at
    // 121 the green frame would appear if the whole sheet were drawn.
    EXPECT_EQ(PixelRgb(screen, 120, 27), Shown(0xFF0000));
    EXPECT_EQ(PixelRgb(screen, 121, 27), 0u);
    EXPECT_EQ(PixelRgb(screen, 114, 24), 0u);
    EXPECT_EQ(PixelRgb(screen, 115, 23), 0u);

    button.appearance.SetFrame(1);
    root.DrawTree();
    EXPECT_EQ(PixelRgb(screen, 115, 24), Shown(0x00FF00));
    EXPECT_EQ(PixelRgb(screen, 120, 27), Shown(0x00FF00));
}

TEST_F(WindowImageTest, APaletteWithoutAQuotedNameOrBitmapFailsTheSection)
{
    std::istringstream reader("#layout\n" + Section("good", "\"" + bitmap + "\"") + Section("bare", bitmap) +
                              Section("empty", "\"\"") + Section("lost", "\"" + folder.File("lost.bmp") + "\"") +
                              "[none]\nx = 1\ny = 2\nw = 6\nh = 4\nvisible = 1\nframecount = 2\n");
    CWindow window(screen);
    ASSERT_TRUE(window.LoadSection(reader, "good"));
    // One reader serves every load here. The lost section stands before none in the text but is
    // loaded after it, so LoadSection cannot simply read on from where the last call stopped.
    for (const char* section : {"bare", "empty", "none"}) {
        EXPECT_FALSE(window.LoadSection(reader, section)) << section;
        EXPECT_EQ(window.appearance.frameCount, 2) << section << ": the old image stays";
    }
    // Here the name is quoted properly and only the bitmap is absent. Unlike the three cases
    // above, this failure drops the old image, leaving no frames.
    EXPECT_FALSE(window.LoadSection(reader, "lost"));
    EXPECT_EQ(window.appearance.frameCount, 0);
    // Drawing after the failed load must cope with an image that has no frames, and leaves the
    // screen black.
    window.DrawTree();
    EXPECT_EQ(PixelRgb(screen, 100, 20), 0u);
}

TEST_F(WindowImageTest, TheLowestFramecountWrapsToTheHighestLastFrameAndFailsTheSection)
{
    // The last frame is framecount - 1 in 32 bits: from the lowest integer it
    // wraps to the highest, a frame table no sheet can hold.
    std::istringstream reader("#layout\n[lowest]\nx = 1\ny = 2\nw = 6\nh = 4\nvisible = 1\n"
                              "framecount = -2147483648\npalette = \"" + bitmap + "\"\n");
    CWindow window(screen);
    // The palette names a bitmap that exists, so the frame count alone makes the section fail.
    EXPECT_FALSE(window.LoadSection(reader, "lowest"));
    EXPECT_EQ(window.appearance.frameCount, 0);
}

TEST_F(WindowImageTest, AWindowWithoutFramesDrawsNothingOfItsOwn)
{
    std::istringstream reader("#layout\n" + Section("image", "\"" + bitmap + "\"") +
                              "[empty]\nx = 100\ny = 20\nw = 6\nh = 4\nvisible = 1\nframecount = 0\n"
                              "[zero]\nx = 0\ny = 0\nw = 0\nh = 0\nvisible = 1\nframecount = 0\n");
    CWindow window(screen);
    ASSERT_TRUE(window.LoadSection(reader, "image"));
    // The second load into the same window brings framecount = 0. It makes a blank and leaves the
    // earlier frames in place, so the draw below must not fall back on them.
    ASSERT_TRUE(window.LoadSection(reader, "empty"));
    ASSERT_NE(window.blank, nullptr);
    ASSERT_EQ(window.appearance.frameCount, 2) << "the frames of the first load are still there";
    // A colour other than black, so that a blank painted onto the screen would be noticed as well
    // as the old frames.
    Fill(screen, 0, 0, 640, 480, 0x3060C0);
    window.DrawTree();
    EXPECT_EQ(PixelRgb(screen, 100, 20), Shown(0x3060C0));
    EXPECT_EQ(PixelRgb(screen, 105, 23), Shown(0x3060C0));

    CWindow zero(screen);
    // A size of 0 by 0 must load and draw without touching the pixel at its corner.
    EXPECT_TRUE(zero.LoadSection(reader, "zero"));
    zero.DrawTree();
    EXPECT_EQ(PixelRgb(screen, 0, 0), Shown(0x3060C0));
}

}  // namespace
