// A bitmap console font read from a PSF1 file (the format of Debian's
// console fonts, gzip-compressed or not): the glyphs of the game's font
// sheet and of every label painted into the generated pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

class CConsoleFont
{
public:
    /// Reads the font file; false (with a reason in Error) when the file is
    /// missing, not a PSF1 font or not 8 pixels wide.
    bool Load(const std::string& path);
    const std::string& Error() const { return error; }

    /// Glyph cell size in pixels.
    int Width() const { return kGlyphWidth; }
    int Height() const { return height; }

    /// True when pixel (x, y) of the glyph for character c is set.
    bool Pixel(unsigned char c, int x, int y) const;
    /// Paints text with its first glyph's corner at (x, y); only the set
    /// pixels are painted.
    void DrawText(CImage& image, int x, int y, const std::string& text, Rgb colour) const;
    /// Paints text centred in the rectangle (x, y, w, h).
    void DrawCentred(CImage& image, int x, int y, int w, int h, const std::string& text,
                     Rgb colour) const;

    /// The game's font sheet: a 16 x 16 grid of glyph cells in code order,
    /// the printable ASCII characters painted in colour on black.
    CImage FontSheet(Rgb colour) const;

private:
    static constexpr int kGlyphWidth = 8;

    int height = 0;
    std::vector<std::uint8_t> glyphs;  ///< height bytes per glyph, one bit per pixel
    int glyphOfChar[128] = {};         ///< glyph index of each ASCII character
    std::string error;
};
