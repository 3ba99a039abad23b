// Image sheets on real surfaces: frame numbering, the frame range rules,
// clipping at the screen's edges, the colour key and failed loads.
#include "gfx/Font.h"
#include "gfx/ImagePalette.h"

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "defs/Log.h"
#include "gfx/GfxTest.h"

namespace
{

constexpr int kFrame = 32;

// Every pixel of a test sheet tells where it came from: red and green name
// the frame's column and row, blue the pixel's column inside the frame and
// the low green bits its row. None is black.
Uint32 SheetPixel(int px, int py)
{
    // Steps of 8 in red and blue and of 4 in green are one step each on a 5-6-5 screen, so
    // neighbouring values stay apart there. The row inside the frame adds at most 12 to green,
    // less than the 24 between frame rows. Pixel (37, 50) gives red 32 + 24 = 56, green 32 + 24 +
    // 8 = 64 and blue 8 * 5 = 40.
    const Uint32 red = 0x20 + 24 * Uint32(px / kFrame);
    const Uint32 green = 0x20 + 24 * Uint32(py / kFrame) + 4 * Uint32(py % kFrame / 8);
    const Uint32 blue = 8 * Uint32(px % kFrame);
    return red << 16 | green << 8 | blue;
}

class ImagePaletteTest : public GfxTest
{
protected:
    /// Writes a w x h sheet painted with SheetPixel and returns its path.
    std::string WriteSheet(int w, int h, const std::string& name = "sheet.bmp")
    {
        return WriteBitmap(name, w, h, SheetPixel);
    }
};

// One load and one drawn frame. A lastFrame of -1 takes the frames to the end of the bitmap, and
// frame counts from firstFrame, not from the bitmap's first frame.
struct FrameCase
{
    const char* name;
    int bitmapW, bitmapH;
    int firstFrame, lastFrame;
    int expectedCount;
    int frame;                // sheet frame drawn
    int bitmapCol, bitmapRow;  // where that frame lies in the bitmap
};

// A 256 x 96 bitmap holds 8 columns and 3 rows, 24 frames, and frame 9 lies at column 9 % 8 = 1,
// row 9 / 8 = 1. In the range 5 to 6, sheet frame 1 is bitmap frame 6. A width of 100 gives 3
// columns with 4 pixels left over, so frame 4 is at column 1, row 1. An explicit range is not cut
// to the bitmap: 0 to 181 counts 182.
const FrameCase kFrameCases[] = {
    {"WholeSheet_FrameNineIsSecondRowSecondColumn", 256, 96, 0, -1, 24, 9, 1, 1},
    {"WholeSheet_LastFrame", 256, 96, 0, -1, 24, 23, 7, 2},
    {"SingleFrame", 256, 96, 3, 3, 1, 0, 3, 0},
    {"RangeFiveToSix_First", 256, 96, 5, 6, 2, 0, 5, 0},
    {"RangeFiveToSix_Second", 256, 96, 5, 6, 2, 1, 6, 0},
    {"HundredWide_ThreeColumns", 100, 64, 0, -1, 6, 4, 1, 1},
    {"ExplicitRangeBeyondBitmapIsKept", 256, 96, 0, 181, 182, 17, 1, 2},
};

class FrameGeometryTest : public ImagePaletteTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P(FrameGeometryTest, DrawsTheFrameNumberedRowByRow)
{
    const FrameCase& c = GetParam();
    CImagePalette sheet;
    ASSERT_TRUE(sheet.Load(WriteSheet(c.bitmapW, c.bitmapH).c_str(), c.firstFrame, c.lastFrame,
                           kFrame, kFrame, false));
    EXPECT_EQ(sheet.frameCount, c.expectedCount);

    sheet.SetFrame(c.frame);
    sheet.Blit(screen, 100, 50, false, false);
    const int left = c.bitmapCol * kFrame;
    const int top = c.bitmapRow * kFrame;
    // Two opposite corners fix the frame's place and size, since 100 + 31 = 131 and 50 + 31 = 81.
    // The three pixels after them lie just past the right, lower and left edges and must stay
    // black.
    EXPECT_EQ(PixelRgb(screen, 100, 50), Shown(SheetPixel(left, top)));
    EXPECT_EQ(PixelRgb(screen, 131, 81), Shown(SheetPixel(left + 31, top + 31)));
    EXPECT_EQ(PixelRgb(screen, 132, 50), 0u);
    EXPECT_EQ(PixelRgb(screen, 100, 82), 0u);
    EXPECT_EQ(PixelRgb(screen, 99, 50), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sheets, FrameGeometryTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagePaletteTest, SetFrameOutsideTheSheetKeepsTheCurrentFrame)
{
    CImagePalette sheet;
    ASSERT_TRUE(sheet.Load(WriteSheet(256, 96).c_str(), 0, -1, kFrame, kFrame, false));
    sheet.SetFrame(3);
    sheet.SetFrame(-1);
    // frameCount is 24 here, one past the last valid frame, so this is the nearest number that has
    // to be refused.
    sheet.SetFrame(sheet.frameCount);
    EXPECT_EQ(sheet.currentFrame, 3);
    sheet.Blit(screen, 0, 0, false, false);
    EXPECT_EQ(PixelRgb(screen, 0, 0), Shown(SheetPixel(3 * kFrame, 0)));
}

struct EdgeCase
{
    const char* name;
    int x, y;
    bool clip;
    int screenX, screenY;  // a drawn pixel...
    int frameX, frameY;    // ...and the frame pixel it shows
    int lit;               // pixels drawn in all
};

// The screen is 640 x 480. At x = -10 the first 10 columns are hidden, so screen column 0 shows
// frame column 10 and 22 * 32 pixels remain; at x = 630 the columns 630 to 639 remain, 10 in all.
// At y = -40 the frame ends at row -9, so nothing shows. The same counts have to come out with
// clip on or off.
const EdgeCase kEdgeCases[] = {
    {"LeftClipped", -10, 100, true, 0, 100, 10, 0, 22 * 32},
    {"LeftUnclippedSdlCuts", -10, 100, false, 0, 100, 10, 0, 22 * 32},
    {"RightClipped", 630, 100, true, 639, 131, 9, 31, 10 * 32},
    {"RightUnclippedSdlCuts", 630, 100, false, 630, 100, 0, 0, 10 * 32},
    {"TopClipped", 100, -10, true, 131, 21, 31, 31, 32 * 22},
    {"BottomClipped", 100, 470, true, 100, 479, 0, 9, 32 * 10},
    {"CornerClipped", -10, -10, true, 0, 0, 10, 10, 22 * 22},
    {"FarCornerUnclipped", 630, 470, false, 639, 479, 9, 9, 10 * 10},
    {"OutsideClipped", 700, 100, true, 0, 0, 0, 0, 0},
    {"OutsideAboveClipped", 100, -40, true, 0, 0, 0, 0, 0},
};

class EdgeBlitTest : public ImagePaletteTest, public ::testing::WithParamInterface<EdgeCase>
{
};

TEST_P(EdgeBlitTest, DrawsOnlyTheVisiblePartOfTheFrame)
{
    const EdgeCase& c = GetParam();
    CImagePalette sheet;
    ASSERT_TRUE(sheet.Load(WriteSheet(kFrame, kFrame).c_str(), 0, 0, kFrame, kFrame, false));
    sheet.Blit(screen, c.x, c.y, c.clip, false);
    // Counting non-black pixels gives the drawn area because SheetPixel has a red of at least 0x20
    // everywhere.
    EXPECT_EQ(LitPixels(), c.lit);
    // A frame wholly off the screen has no visible pixel to compare; its coordinates in the table
    // are fillers.
    if (c.lit > 0) {
        EXPECT_EQ(PixelRgb(screen, c.screenX, c.screenY), Shown(SheetPixel(c.frameX, c.frameY)));
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeBlitTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagePaletteTest, ColourKeyLeavesTheDestinationUnderBlackPixels)
{
    SDL_Surface* bitmap = MakeSurface(kFrame, kFrame, 0xFF0000);
    // The left half is black and the right half stays red, so (0, 0) tests the key and (31, 31) a
    // pixel that is drawn either way.
    Fill(bitmap, 0, 0, kFrame / 2, kFrame, 0x000000);
    const std::string path = dir.File("keyed.bmp");
    SaveBmp(bitmap, path);
    SDL_FreeSurface(bitmap);

    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "colour key" : "opaque");
        // Painted again for both rounds, so that the opaque round does not find what the keyed
        // round drew.
        Fill(screen, 0, 0, 64, 64, 0x0000FF);
        CImagePalette sheet;
        ASSERT_TRUE(sheet.Load(path.c_str(), 0, 0, kFrame, kFrame, key));
        sheet.Blit(screen, 0, 0, false, false);
        EXPECT_EQ(PixelRgb(screen, 0, 0), key ? 0x0000FFu : 0x000000u);
        EXPECT_EQ(PixelRgb(screen, 31, 31), 0xFF0000u);
    }
}

TEST_F(ImagePaletteTest, MissingBitmapIsReportedAndTheSheetDrawsNothing)
{
    const std::string logPath = dir.File("log.txt");
    const std::string missing = dir.File("missing.bmp");
    g_logFile.open(logPath, std::ios::trunc);
    CImagePalette sheet;
    const bool loaded = sheet.Load(missing.c_str(), 0, 7, 32, 24, true);
    g_logFile.close();

    EXPECT_FALSE(loaded);
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    EXPECT_EQ(log.str(), "CImagePalette::Load() - Failed to load the bitmap \"" + missing + "\"\n");
    // The requested frame size is stored even though the load fails, while the count stays 0 and
    // not the 8 that the range 0 to 7 asks for.
    EXPECT_EQ(sheet.frameWidth, 32);
    EXPECT_EQ(sheet.frameHeight, 24);
    EXPECT_EQ(sheet.frameCount, 0);
    // With no frames, even 0 is out of range. The two Blit calls then take the unclipped and the
    // clipped path without a surface.
    sheet.SetFrame(0);
    sheet.Blit(screen, 10, 10, false, false);
    sheet.Blit(screen, 10, 10, true, false);
    EXPECT_EQ(LitPixels(), 0);
}

// A bitmap file of a few dozen bytes whose header claims width x height.
std::string HugeBitmapHeader(std::int32_t infoSize, std::int32_t width, std::int32_t height)
{
    std::string bytes(64, '\0');
    // Writes the lowest count bytes of value, lowest byte first, as the BMP format stores numbers.
    // The height 16777280 is 0x01000040 and becomes 40 00 00 01; a negative height comes out in
    // two's complement. The bytes not written stay zero, which in the 40-byte header includes the
    // compression field, meaning uncompressed.
    auto put = [&bytes](std::size_t at, std::int64_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, std::int64_t(bytes.size()), 4);  // file size
    put(10, 14 + infoSize, 4);              // pixel data offset
    put(14, infoSize, 4);
    // The 12-byte header has two-byte width and height fields, so planes and bit depth follow at
    // 22 and 24. In the 40-byte header the sizes take four bytes each, which moves them to 26 and
    // 28.
    if (infoSize == 12) {
        put(18, width, 2);
        put(20, height, 2);
        put(22, 1, 2);   // planes
        put(24, 1, 2);   // bits per pixel
    } else {
        put(18, width, 4);
        put(22, height, 4);
        put(26, 1, 2);
        put(28, 1, 2);
    }
    return bytes;
}

TEST_F(ImagePaletteTest, BitmapClaimingMorePixelsThanAnySheetIsRefusedUnread)
{
    // 127 x 16777280 is 2130714560, just inside a signed 32-bit int, but with rows padded to 128
    // bytes it becomes 2147491840, which is past it. 65535 x 65535 is 4294836225, past the signed
    // range and within the unsigned one.
    const struct
    {
        std::int32_t infoSize, width, height;
    } claims[] = {
        {40, 127, 16777280},   // bottom-up
        {40, 127, -16777280},  // top-down
        {12, 65535, 65535},    // the old 16-bit header
    };
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.height);
        const std::string path = dir.Write("huge.bmp", HugeBitmapHeader(claim.infoSize, claim.width, claim.height));
        const std::string logPath = dir.File("log.txt");
        // Truncating leaves just this round's message in the file, and closing it before the read
        // flushes that message out.
        g_logFile.open(logPath, std::ios::trunc);
        CImagePalette sheet;
        EXPECT_FALSE(sheet.Load(path.c_str(), 0, 7, 32, 32, true));
        g_logFile.close();
        EXPECT_EQ(sheet.surface, nullptr);
        std::stringstream log;
        log << std::ifstream(logPath).rdbuf();
        EXPECT_EQ(log.str(), "CImagePalette::Load() - Failed to load the bitmap \"" + path + "\"\n");
        CFont font;
        // The font must refuse the same file. Its load runs after the log was read, so it cannot
        // add to the text compared above.
        EXPECT_FALSE(font.Load(path.c_str()));
    }
}

struct BadSizeCase
{
    const char* name;
    int bitmapW, bitmapH;
    int frameWidth, frameHeight;
};

// The last two cases have valid frame sizes, but 20 / 32 rounds down to no column or no row at
// all.
const BadSizeCase kBadSizes[] = {
    {"ZeroWidth", 64, 64, 0, 32},
    {"NegativeWidth", 64, 64, -32, 32},
    {"ZeroHeight", 64, 64, 32, 0},
    {"NegativeHeight", 64, 64, 32, -1},
    {"BitmapNarrowerThanFrame", 20, 64, 32, 32},
    {"BitmapLowerThanFrame", 64, 20, 32, 32},
};

class BadFrameSizeTest : public ImagePaletteTest, public ::testing::WithParamInterface<BadSizeCase>
{
};

TEST_P(BadFrameSizeTest, FailsTheLoadAndDrawsNothing)
{
    const BadSizeCase& c = GetParam();
    CImagePalette sheet;
    const std::string path = WriteSheet(c.bitmapW, c.bitmapH);
    // With -1 the count comes from the bitmap, while 0 to 3 names four frames outright. The
    // explicit range must not get past the size check.
    for (const int lastFrame : {-1, 3}) {
        EXPECT_FALSE(sheet.Load(path.c_str(), 0, lastFrame, c.frameWidth, c.frameHeight, false));
        EXPECT_EQ(sheet.frameCount, 0);
        EXPECT_EQ(sheet.surface, nullptr);
        sheet.Blit(screen, 0, 0, true, false);
        sheet.Blit(screen, 0, 0, false, false);
    }
    EXPECT_EQ(LitPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BadFrameSizeTest, ::testing::ValuesIn(kBadSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagePaletteTest, FrameRangesTooLargeToHoldFailTheLoad)
{
    const std::string path = WriteSheet(kFrame, kFrame);
    // The count is last - first + 1, worked out here beyond int: 2^31 for the first range, 2^32
    // for the second and 2^31 + 1 for the other two. Cut to 32 bits, the second would look like 0.
    const int ranges[][2] = {{0, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, 0}, {-1, INT_MAX}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(std::to_string(range[0]) + ".." + std::to_string(range[1]));
        CImagePalette sheet;
        EXPECT_FALSE(sheet.Load(path.c_str(), range[0], range[1], kFrame, kFrame, false));
        EXPECT_EQ(sheet.frameCount, 0);
        sheet.Blit(screen, 0, 0, false, false);
    }
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(ImagePaletteTest, FramesOutsideTheBitmapDrawNothing)
{
    // One frame of bitmap; frames -2 and -1 lie before it, frame 1 below it,
    // and frame 1100 (y = 35200) beyond what a 16-bit rectangle can place.
    CImagePalette sheet;
    ASSERT_TRUE(sheet.Load(WriteSheet(kFrame, kFrame).c_str(), -2, 1100, kFrame, kFrame, false));
    ASSERT_EQ(sheet.frameCount, 1103);
    // Sheet frame n is bitmap frame n - 2, so these are the frames -2, -1, 1 and 1100. The screen
    // is not cleared between rounds, so a stray pixel would fail the later rounds too.
    for (const int outside : {0, 1, 3, 1102}) {
        SCOPED_TRACE(outside);
        sheet.SetFrame(outside);
        sheet.Blit(screen, 100, 100, false, false);
        sheet.Blit(screen, -5, -5, true, false);
        EXPECT_EQ(LitPixels(), 0);
    }
    // Sheet frame 2 is bitmap frame 0, the one that exists. Drawing it shows that the blank
    // results above do not come from a sheet that draws nothing at all.
    sheet.SetFrame(2);
    sheet.Blit(screen, 100, 100, false, false);
    EXPECT_EQ(PixelRgb(screen, 100, 100), Shown(SheetPixel(0, 0)));
}

TEST_F(ImagePaletteTest, ReloadReplacesTheSheet)
{
    CImagePalette sheet;
    ASSERT_TRUE(sheet.Load(WriteSheet(256, 96, "big.bmp").c_str(), 0, -1, kFrame, kFrame, false));
    // Frame 20 is valid among the 24 of the first sheet but not among the 2 of the next, so a
    // current frame carried over would point outside it.
    sheet.SetFrame(20);
    ASSERT_TRUE(sheet.Load(WriteSheet(64, 32, "small.bmp").c_str(), 0, -1, kFrame, kFrame, false));
    EXPECT_EQ(sheet.frameCount, 2);
    EXPECT_EQ(sheet.currentFrame, 0);

    // A failed reload leaves nothing of the earlier sheet to draw.
    EXPECT_FALSE(sheet.Load(dir.File("missing.bmp").c_str(), 0, -1, kFrame, kFrame, false));
    // Nothing has been drawn in this test so far, so a lit pixel could only come from this call.
    sheet.Blit(screen, 0, 0, false, false);
    EXPECT_EQ(LitPixels(), 0);
}

}  // namespace
