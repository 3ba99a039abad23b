// A plain 24-bit picture in memory, the colour type and the painting
// operations every generated bitmap is made with, and the BMP and PNG writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One colour, 8 bits per channel.
struct Rgb
{
    std::uint8_t r;  ///< red
    std::uint8_t g;  ///< green
    std::uint8_t b;  ///< blue
    bool operator==(const Rgb&) const = default;
};

/// Black: the transparent colour of sprites, the marker and the font.
constexpr Rgb kBlack = {0, 0, 0};

/// c scaled by factor (1 keeps it), each channel clamped to 0..255.
Rgb Shade(Rgb c, float factor);
/// The mix of a and b: t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, float t);
/// c made bright enough that the game's 16-bit screen cannot turn it into
/// the transparent black (5 bits of red and blue, 6 of green).
Rgb Opaque(Rgb c);

class CImage
{
public:
    CImage(int width, int height, Rgb fill = kBlack);

    int Width() const { return width; }
    int Height() const { return height; }

    /// The pixel at (x, y); (x, y) must lie inside.
    Rgb At(int x, int y) const;
    /// Sets the pixel at (x, y); pixels outside are ignored.
    void Set(int x, int y, Rgb c);
    /// Fills a rectangle, cut to the picture.
    void FillRect(int x, int y, int w, int h, Rgb c);
    /// A raised (or, with sunken, pressed-in) frame of the given thickness
    /// along the rectangle's inner edge: light top-left, dark bottom-right.
    void Bevel(int x, int y, int w, int h, int thickness, Rgb light, Rgb dark, bool sunken);
    /// Copies source with its top-left corner at (x, y), cut to the picture.
    void Paste(const CImage& source, int x, int y);

    /// Writes the picture as an uncompressed 24-bit Windows bitmap; false
    /// when the file cannot be written.
    bool SaveBmp(const std::string& path) const;
    /// Writes the picture as a 24-bit PNG (for the desktop icon); false
    /// when the file cannot be written.
    bool SavePng(const std::string& path) const;

private:
    int width;
    int height;
    std::vector<Rgb> pixels;  ///< row by row from the top
};
