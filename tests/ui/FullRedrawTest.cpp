// A full redraw of the default screen, with the frames that SDL would only
// copy drawn by the game itself, gives the very bytes of the same redraw
// with every frame drawn by SDL_UpperBlit.
#include <SDL.h>

#include <filesystem>
#include <vector>

#include "support/TestScreen.h"
#include "ui/BuiltScreen.h"
#include "ui/ScreenBuilder.h"

namespace {

// Units on tiles of the default map: tanks, the first and the last in the
// scrolled view's top-left and bottom-right corners, and a boat; some of
// them selected, so that their markers, the info panel and the order
// buttons are drawn.
struct Placement
{
    int typeIndex, tileX, tileY;
    bool selected;
};
constexpr Placement kPlacements[] = {
    {0, 3, 2, true}, {0, 5, 5, false}, {0, 6, 5, true}, {0, 8, 9, false}, {0, 17, 16, true}, {1, 7, 7, false},
};
constexpr int kScrollX = 3;
constexpr int kScrollY = 2;

class FullRedrawTest : public ScreenTest
{
protected:
    void TearDown() override { ReleaseBuiltScreen(); }

    /// The screen's bytes after filling it grey and, when draw is set, one
    /// DrawTree over it, so that whatever the tree leaves undrawn compares too.
    std::vector<Uint8> Screen(bool draw)
    {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x80, 0x80, 0x80));
        if (draw) g_root->DrawTree();
        const auto* pixels = static_cast<const Uint8*>(screen->pixels);
        return std::vector<Uint8>(pixels, pixels + std::size_t(screen->pitch) * std::size_t(screen->h));
    }
};

TEST_F(FullRedrawTest, GivesTheBytesOfTheSameRedrawThroughSdlsBlitter)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(DUNMARCH_RUN_DIR);
    g_screen = screen;
    BuildScreen();
    std::filesystem::current_path(before);
    ASSERT_NE(g_world, nullptr);
    ASSERT_NE(g_world->tileMap->cells, nullptr);

    for (const Placement& placement : kPlacements) {
        const int index = g_world->SpawnUnit(placement.typeIndex, placement.tileX, placement.tileY);
        ASSERT_GE(index, 0) << placement.tileX << "," << placement.tileY;
        if (placement.selected) g_world->SelectUnit(index);
    }
    g_world->tileMap->scrollX = kScrollX;
    g_world->tileMap->scrollY = kScrollY;
    // The menu lies over the playfield: windows covering others are compared too.
    g_root->FindByName("menu")->visible = true;

    // The game copies frames itself only onto a surface that needs no lock.
    ASSERT_FALSE(SDL_MUSTLOCK(screen));
    const std::vector<Uint8> drawn = Screen(true);
    // Marked as needing a lock, the screen takes every frame from SDL's blitter.
    screen->flags |= SDL_ASYNCBLIT;
    ASSERT_TRUE(SDL_MUSTLOCK(screen));
    const std::vector<Uint8> reference = Screen(true);
    screen->flags &= ~Uint32(SDL_ASYNCBLIT);

    std::size_t differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != reference[i];
    EXPECT_EQ(differing, 0u);
    // Two redraws that drew nothing would match as well.
    EXPECT_NE(drawn, Screen(false));
}

}  // namespace
