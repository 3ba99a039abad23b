// Sheets drawn without SDL's blitter (their rows laid out at a pitch of
// their own, frames copied row by row) give the very pixels of a plain
// per-pixel copy from the bitmap, with and without a colour key, whole or
// clipped at the screen's edges, for the game's tile sizes and odd ones.
#include <gtest/gtest.h>

#include "gfx/GfxTest.h"
#include "gfx/ImagePalette.h"

namespace
{

// A pixel of a colour of its own, black (the colour key) on a diagonal
// stripe so that keyed frames have holes.
Uint32 StripedPixel(int px, int py)
{
    if ((px + py) % 7 == 0) return 0;
    return Uint32(0x10 + 3 * px % 0xf0) << 16 | Uint32(0x10 + 5 * py % 0xf0) << 8 | Uint32(0x40 + (px ^ py) % 0xa0);
}

class SheetCopyTest : public GfxTest
{
protected:
    /// The raw display value at (x, y) of a surface in the screen's format.
    static Uint16 Raw(const SDL_Surface* surface, int x, int y)
    {
        return reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }

    /// Draws every frame of a sheet once at (x, y) on a grey screen and
    /// compares each screen pixel with the bitmap's pixel copied by hand.
    void ExpectFramesCopiedExactly(int sheetW, int sheetH, int frame, bool colourKey, int x, int y)
    {
        const std::string path = WriteBitmap("sheet.bmp", sheetW, sheetH, StripedPixel);
        CImagePalette sheet;
        ASSERT_TRUE(sheet.Load(path.c_str(), 0, -1, frame, frame, colourKey));
        // The point of the layout: SDL streams rows past the cache for
        // pitches that are multiples of 8.
        EXPECT_NE(sheet.surface->pitch % 8, 0);
        SDL_Surface* bitmap = LoadDisplayBitmap(path.c_str());
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->format->BytesPerPixel, 2);
        const Uint16 grey = Uint16(SDL_MapRGB(screen->format, 0x80, 0x80, 0x80));
        const Uint16 key = Uint16(SDL_MapRGB(screen->format, 0, 0, 0));
        for (int f = 0; f < sheet.frameCount; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            SDL_FillRect(screen, nullptr, grey);
            sheet.SetFrame(f);
            sheet.Blit(screen, x, y, true, false);
            const int left = f % (sheetW / frame) * frame;
            const int top = f / (sheetW / frame) * frame;
            int differing = 0;
            for (int sy = 0; sy < screen->h; ++sy) {
                for (int sx = 0; sx < screen->w; ++sx) {
                    const int bx = sx - x + left, by = sy - y + top;
                    const bool inFrame = sx >= x && sy >= y && sx < x + frame && sy < y + frame;
                    Uint16 expected = grey;
                    if (inFrame && !(colourKey && Raw(bitmap, bx, by) == key)) expected = Raw(bitmap, bx, by);
                    differing += Raw(screen, sx, sy) != expected;
                }
            }
            EXPECT_EQ(differing, 0);
        }
        SDL_FreeSurface(bitmap);
    }
};

TEST_F(SheetCopyTest, FramesMatchAPerPixelCopy)
{
    const struct { const char* name; int w, h, frame; bool key; int x, y; } cases[] = {
        {"tiles", 128, 64, 32, false, 96, 64},
        {"minimap tiles", 16, 8, 4, false, 3, 5},
        {"odd width", 30, 10, 5, false, 11, 7},
        {"keyed sprites", 96, 32, 32, true, 200, 100},
        {"clipped at the left and top", 64, 64, 32, false, -9, -13},
        {"clipped at the right and bottom", 64, 64, 32, true, 625, 470},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFramesCopiedExactly(c.w, c.h, c.frame, c.key, c.x, c.y);
    }
}

}  // namespace
