// The bitmap font on real surfaces: glyph cells for two bitmap sizes, line
// feeds, the right edge, transparency and fonts that failed to load.
#include "gfx/Font.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/Log.h"
#include "gfx/GfxTest.h"

namespace
{

constexpr Uint32 kBlue = 0x0000FF;
// CellColour has a blue of 0x80 in all its colours, so white belongs to no cell and a glyph read
// from the strips shows up as a wrong colour.
constexpr Uint32 kRemainder = 0xFFFFFF;  // the strips past the 16 x 16 cells

class FontTest : public GfxTest
{
protected:
    /// A w x h font bitmap: each cell in its own colour with a black (so
    /// transparent) centre pixel; the strips past the grid white.
    std::string WriteFont(int w, int h)
    {
        const int gw = w / 16;
        const int gh = h / 16;
        return WriteBitmap("font.bmp", w, h, [gw, gh](int px, int py) -> Uint32 {
            // This check has to come first: in a 200 x 120 bitmap the cells are 12 x 7 and end at
            // x = 192 and y = 112, and at px = 199 the column would be 16, whose red of 0x100 no
            // longer fits its byte.
            if (px >= 16 * gw || py >= 16 * gh) return kRemainder;
            if (px % gw == gw / 2 && py % gh == gh / 2) return 0;
            return CellColour(px / gw, py / gh);
        });
    }
};

struct GlyphCase
{
    const char* name;
    int bitmapW, bitmapH;
    unsigned char byte;
    int glyphW, glyphH;
};

// The byte picks the cell at column byte % 16 and row byte / 16, so 200 is column 8, row 12. The
// Odd bitmap does not divide evenly: 200 / 16 gives glyphs 12 wide and 120 / 16 glyphs 7 high,
// both rounded down.
const GlyphCase kGlyphCases[] = {
    {"Big_CapitalA", 256, 256, 'A', 16, 16},
    {"Big_Byte200", 256, 256, 200, 16, 16},
    {"Big_Byte255", 256, 256, 255, 16, 16},
    {"Odd_LastColumn", 200, 120, 15, 12, 7},
    {"Odd_Byte200", 200, 120, 200, 12, 7},
    {"Odd_LastCell", 200, 120, 255, 12, 7},
};

class GlyphGeometryTest : public FontTest, public ::testing::WithParamInterface<GlyphCase>
{
};

TEST_P(GlyphGeometryTest, DrawsTheByteCellWithBlackTransparent)
{
    const GlyphCase& c = GetParam();
    CFont font;
    ASSERT_TRUE(font.Load(WriteFont(c.bitmapW, c.bitmapH).c_str()));
    EXPECT_EQ(font.glyphWidth, c.glyphW);
    EXPECT_EQ(font.glyphHeight, c.glyphH);

    // Blue instead of black, so that a black pixel left out can be told from one that was drawn.
    Fill(screen, 0, 0, screen->w, screen->h, kBlue);
    // Where char is signed, 200 and 255 turn negative here, so these cases also check that the
    // font finds its cell by the unsigned value.
    const char text[] = {char(c.byte), 0};
    font.DrawText(screen, 50, 60, text);

    const Uint32 cell = Shown(CellColour(c.byte % 16, c.byte / 16));
    EXPECT_EQ(PixelRgb(screen, 50, 60), cell);
    EXPECT_EQ(PixelRgb(screen, 50 + c.glyphW - 1, 60 + c.glyphH - 1), cell);
    EXPECT_EQ(PixelRgb(screen, 50 + c.glyphW / 2, 60 + c.glyphH / 2), kBlue);
    // Just the centre pixel of the glyph stays blue, which gives 255 for 16 x 16 and 83 for 12 x
    // 7. A higher count means that something was drawn outside the glyph.
    EXPECT_EQ(LitPixels(kBlue), c.glyphW * c.glyphH - 1);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GlyphGeometryTest, ::testing::ValuesIn(kGlyphCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Placement
{
    int x, y;
    char glyph;
};

struct LayoutCase
{
    const char* name;
    int x, y;
    const char* text;
    std::vector<Placement> glyphs;  // where each drawn glyph's corner lands
    int lit;
};

// A whole glyph lights 255 pixels, as its centre at (8, 8) is transparent. From x = 600 on a
// screen 640 wide, C shows columns 0 to 7, which miss the centre and light all 8 * 16, and D
// starts off the screen at 648. From x = -8, A shows columns 8 to 15, which include the centre, so
// one pixel is taken off.
const LayoutCase kLayoutCases[] = {
    {"LineFeedBetweenLetters", 100, 100, "AB\nC",
     {{100, 100, 'A'}, {116, 100, 'B'}, {100, 116, 'C'}}, 3 * 255},
    {"LineFeedAtTheEnd", 100, 100, "A\n", {{100, 100, 'A'}}, 255},
    {"Empty", 100, 100, "", {}, 0},
    {"RightEdgeShowsTwoAndAHalf", 600, 10, "ABCD", {{600, 10, 'A'}, {616, 10, 'B'}, {632, 10, 'C'}},
     2 * 255 + 8 * 16},
    {"LeftOfTheScreenIsClipped", -8, 10, "AB", {{8, 10, 'B'}}, 8 * 16 - 1 + 255},
};

class TextLayoutTest : public FontTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(TextLayoutTest, PlacesGlyphsWithAFixedAdvance)
{
    const LayoutCase& c = GetParam();
    CFont font;
    ASSERT_TRUE(font.Load(WriteFont(256, 256).c_str()));
    font.DrawText(screen, c.x, c.y, c.text);
    for (const Placement& p : c.glyphs) {
        SCOPED_TRACE(p.glyph);
        EXPECT_EQ(PixelRgb(screen, p.x, p.y), Shown(CellColour(p.glyph % 16, p.glyph / 16)));
    }
    // The count catches what the corner checks cannot, such as a glyph drawn for the line feed
    // itself.
    EXPECT_EQ(LitPixels(), c.lit);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, ALineLongerThanTheBlitRangeDoesNotWrapBackOntoTheScreen)
{
    // The glyph after 4096 cells of 16 pixels sits at x = 65536, which a
    // 16-bit blit position would take for 0.
    CFont font;
    ASSERT_TRUE(font.Load(WriteFont(256, 256).c_str()));
    // A and C lie in columns 1 and 3 of the font, so a C wrapped back to x = 0 would change the
    // pixel checked below.
    const std::string text = "A" + std::string(4095, 'B') + "C";
    font.DrawText(screen, 0, 0, text.c_str());
    EXPECT_EQ(PixelRgb(screen, 0, 0), Shown(CellColour('A' % 16, 'A' / 16)));
}

TEST_F(FontTest, FontThatFailedToLoadIsSilentAndDrawsNothing)
{
    const std::string logPath = dir.File("log.txt");
    g_logFile.open(logPath, std::ios::trunc);
    const std::string good = WriteFont(256, 256);
    // 15 / 16 rounds down to a glyph width of 0 here, and to a glyph height of 0 in the next
    // bitmap.
    const std::string narrow = WriteBitmap("narrow.bmp", 15, 40, [](int, int) { return 0xFF0000u; });
    const std::string low = WriteBitmap("low.bmp", 40, 15, [](int, int) { return 0xFF0000u; });
    for (const std::string& bad : {dir.File("missing.bmp"), narrow, low}) {
        SCOPED_TRACE(bad);
        CFont font;
        // A good font goes in first so that the failed load has a surface to drop; if it were
        // kept, DrawText would light pixels.
        ASSERT_TRUE(font.Load(good.c_str()));
        EXPECT_FALSE(font.Load(bad.c_str()));
        EXPECT_EQ(font.surface, nullptr);
        font.DrawText(screen, 0, 0, "AB\nC");
    }
    g_logFile.close();

    EXPECT_EQ(LitPixels(), 0);
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    EXPECT_EQ(log.str(), "");
}

}  // namespace
