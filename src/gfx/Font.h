// The bitmap font: a 16 x 16 grid of glyph cells, one per byte value,
// drawn with a fixed advance.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "gfx/FrameRect.h"

class CFont
{
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    /// Loads the font bitmap; black is transparent. False, and no surface,
    /// when the bitmap can't be loaded or is too small to hold 16 x 16 cells.
    bool Load(const char* fileName);

    /// Draws a zero-terminated text with its first glyph's corner at (x, y);
    /// a line feed starts a new line one glyph lower. No wrapping.
    void DrawText(SDL_Surface* destination, int x, int y, const char* text);

    SDL_Surface* surface;      ///< the font bitmap in the display's format
    FrameRect glyphs[256];     ///< the cell of each byte value
    std::int32_t glyphWidth;   ///< advance per character, pixels
    std::int32_t glyphHeight;  ///< line height, pixels

private:
    /// Frees the surface and leaves the font without glyphs.
    void Release();
};
