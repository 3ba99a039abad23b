// Checking bitmaps: loaded by the game's sheet and font, then measured.
#include "check/SheetCheck.h"

#include "gfx/Font.h"
#include "gfx/ImagePalette.h"
#include "world/SheetKey.h"

namespace {

/// The game's loaders do not say why a bitmap was refused: a bitmap that
/// loads on its own was refused for its size. Its "w x h", or "" when it
/// cannot be loaded at all.
std::string BitmapSize(const std::string& bitmap)
{
    SDL_Surface* surface = LoadDisplayBitmap(bitmap.c_str());
    if (!surface) return "";
    const std::string size = std::to_string(surface->w) + " x " + std::to_string(surface->h);
    SDL_FreeSurface(surface);
    return size;
}

std::string FrameSize(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

void ReportRefused(CFindings& findings, const NamedAt& at, const std::string& bitmap, const std::string& needs)
{
    const std::string size = BitmapSize(bitmap);
    findings.Add(at.file, at.line, Severity::error,
                 size.empty() ? "bitmap \"" + bitmap + "\" is missing or cannot be loaded"
                              : "bitmap \"" + bitmap + "\" (" + size + ") is smaller than " + needs +
                                    ", so it is not loaded");
}

}  // namespace

void CheckSheet(CFindings& findings, const NamedAt& at, const std::string& bitmap, const SheetLayout& layout,
                bool wholeFrames)
{
    const std::string frame = FrameSize(layout.frameWidth, layout.frameHeight);
    CImagePalette sheet;
    if (!sheet.Load(bitmap.c_str(), layout.firstFrame, layout.lastFrame, layout.frameWidth, layout.frameHeight,
                    layout.colourKey)) {
        ReportRefused(findings, at, bitmap, "one frame of " + frame);
        return;
    }
    const int width = sheet.surface->w;
    const int height = sheet.surface->h;
    // An explicit range is kept whatever the bitmap holds; frames past its
    // end draw cut short or not at all.
    const long long held = static_cast<long long>(width / layout.frameWidth) * (height / layout.frameHeight);
    const long long needed = layout.lastFrame >= layout.firstFrame ? static_cast<long long>(layout.lastFrame) + 1 : 1;
    if (held < needed) {
        findings.Add(at.file, at.line, Severity::error,
                     "bitmap \"" + bitmap + "\" (" + FrameSize(width, height) + ") holds " + std::to_string(held) +
                         " frames of " + frame + ", but " + std::to_string(needed) + " are asked of it");
    } else if (wholeFrames && (width % layout.frameWidth != 0 || height % layout.frameHeight != 0)) {
        findings.Add(at.file, at.line, Severity::warning,
                     "bitmap \"" + bitmap + "\" (" + FrameSize(width, height) + ") is not a whole number of " +
                         frame + " frames; the strip left over is never shown");
    }
}

void CheckFont(CFindings& findings, const NamedAt& at, const std::string& bitmap)
{
    CFont font;
    if (!font.Load(bitmap.c_str())) ReportRefused(findings, at, bitmap, "16 x 16 glyph cells of one pixel");
}
