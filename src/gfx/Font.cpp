// The bitmap font: the glyph grid cut from one bitmap, and text drawn with
// a fixed advance, one blit per character.
#include "gfx/Font.h"

#include <iterator>

#include "gfx/ImagePalette.h"

namespace
{

constexpr int kGlyphsPerRow = 16;  // the bitmap is a 16 x 16 grid of cells
constexpr unsigned char kLineFeed = 10;

}  // namespace

CFont::CFont() : surface(nullptr), glyphs{}, glyphWidth(0), glyphHeight(0)
{
}

CFont::~CFont()
{
    Release();
}

void CFont::Release()
{
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    glyphWidth = 0;
    glyphHeight = 0;
}

bool CFont::Load(const char* fileName)
{
    Release();
    surface = LoadDisplayBitmap(fileName);
    if (!surface) return false;
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 0, 0));

    glyphWidth = surface->w / kGlyphsPerRow;
    glyphHeight = surface->h / kGlyphsPerRow;
    // A bitmap under 16 pixels either way has empty cells, and one so large
    // that a cell's corner leaves the 16-bit rectangle fields cannot be cut.
    bool usable = glyphWidth > 0 && glyphHeight > 0;
    for (int k = 0; usable && k < int(std::size(glyphs)); ++k) {
        usable = FitFrameRect(std::int64_t(k % kGlyphsPerRow) * glyphWidth,
                              std::int64_t(k / kGlyphsPerRow) * glyphHeight, glyphWidth, glyphHeight,
                              glyphs[k]);
    }
    if (!usable) Release();
    return usable;
}

void CFont::DrawText(SDL_Surface* destination, int x, int y, const char* text)
{
    if (!surface || !destination || !text) return;
    std::int64_t penX = x;
    std::int64_t penY = y;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte; ++byte) {
        if (*byte == kLineFeed) {
            penX = x;
            penY += glyphHeight;
            continue;
        }
        // SDL would clip a glyph off the destination anyway; skipping it here
        // keeps a long line from wrapping round the 16-bit blit position.
        const bool touches = penX < destination->w && penY < destination->h &&
                             penX + glyphWidth > 0 && penY + glyphHeight > 0;
        if (touches) {
            FrameRect source = glyphs[*byte];
            SDL_Rect target{Sint16(penX), Sint16(penY), 0, 0};
            SDL_UpperBlit(surface, &source, destination, &target);
        }
        penX += glyphWidth;
    }
}
