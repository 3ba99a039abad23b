// CImagePalette::Load and CFont::Load on arbitrary bitmap bytes with
// arbitrary frame parameters. The input starts with the parameters, four
// little-endian 32-bit integers (first frame, last frame, frame width,
// frame height) and one byte whose lowest bit is the colour key flag; the
// rest is the bitmap file. Every frame of a loaded sheet is then drawn,
// clipped and unclipped, at places in, across and beyond the screen's edges,
// and every glyph of the font is drawn as the game draws text.
#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "gfx/Font.h"
#include "gfx/ImagePalette.h"
#include "ui/GameGlobals.h"

namespace {

constexpr const char* kBitmapFile = "fuzz.bmp";
constexpr std::size_t kParameterBytes = 17;
constexpr int kLargestDrawnFrames = 256;

std::int32_t Int32At(const std::uint8_t* bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[i];
    return std::int32_t(value);
}

void DrawFrames(CImagePalette& sheet)
{
    const int frames = sheet.frameCount < kLargestDrawnFrames ? sheet.frameCount : kLargestDrawnFrames;
    const int places[][2] = {{0, 0}, {-10, -10}, {630, 470}, {-40000, 40000}, {320, 240}, {-1, 479}};
    for (int frame = -1; frame <= frames; ++frame) {
        sheet.SetFrame(frame);
        Require(sheet.frameCount == 0 || (sheet.currentFrame >= 0 && sheet.currentFrame < sheet.frameCount),
                "the current frame stays inside the sheet");
        for (const auto& place : places) {
            sheet.Blit(g_screen, place[0], place[1], true, false);
            sheet.Blit(g_screen, place[0], place[1], false, frame == 0);
        }
    }
}

void DrawGlyphs(CFont& font)
{
    char text[257];
    for (int i = 0; i < 255; ++i) text[i] = char(i + 1);
    text[255] = '\0';
    font.DrawText(g_screen, 0, 0, text);
    font.DrawText(g_screen, 600, 470, "ABCDEFGHIJKabcdefghijk\n12/40");
    font.DrawText(g_screen, -30, -30, "\n\nx");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EnterScratchFolder();
    StartVideo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t parameters[kParameterBytes] = {};
    const std::size_t parameterSize = size < kParameterBytes ? size : kParameterBytes;
    std::memcpy(parameters, data, parameterSize);
    WriteFile(kBitmapFile, data + parameterSize, size - parameterSize);

    CImagePalette sheet;
    if (sheet.Load(kBitmapFile, Int32At(parameters), Int32At(parameters + 4), Int32At(parameters + 8),
                   Int32At(parameters + 12), parameters[16] & 1)) {
        Require(sheet.surface != nullptr && sheet.frameCount > 0 && sheet.frames != nullptr,
                "a loaded sheet has a surface and frames");
    }
    DrawFrames(sheet);

    CFont font;
    font.Load(kBitmapFile);
    DrawGlyphs(font);
    return 0;
}
