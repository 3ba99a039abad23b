// The fixture of the graphics tests: bitmaps painted pixel by pixel into a
// temporary folder, and the screen read back as the 16-bit display shows it.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "support/TestScreen.h"

/// A colour of its own for each cell of a grid up to 16 x 16, none black.
inline Uint32 CellColour(int col, int row)
{
    return Uint32(0x80 + 8 * col) << 16 | Uint32(0x40 + 4 * row) << 8 | 0x80;
}

class GfxTest : public ScreenTest
{
protected:
    /// Writes a w x h bitmap whose pixel (px, py) has the colour
    /// colourAt(px, py) as 0xRRGGBB, and returns its path.
    std::string WriteBitmap(const std::string& name, int w, int h,
                            const std::function<Uint32(int, int)>& colourAt)
    {
        SDL_Surface* bitmap = MakeSurface(w, h, 0);
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) Fill(bitmap, px, py, 1, 1, colourAt(px, py));
        }
        const std::string path = dir.File(name);
        SaveBmp(bitmap, path);
        SDL_FreeSurface(bitmap);
        return path;
    }

    /// The colour rgb as the 16-bit screen shows it.
    Uint32 Shown(Uint32 rgb) const
    {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(SDL_MapRGB(screen->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)),
                   screen->format, &r, &g, &b);
        return Uint32(r) << 16 | Uint32(g) << 8 | b;
    }

    /// Pixels of the screen that differ from the background colour.
    int LitPixels(Uint32 background = 0) const
    {
        int lit = 0;
        for (int y = 0; y < screen->h; ++y) {
            for (int x = 0; x < screen->w; ++x) lit += PixelRgb(screen, x, y) != background;
        }
        return lit;
    }

    TempDir dir;
};
