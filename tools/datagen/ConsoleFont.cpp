// PSF1 reading (through zlib, which reads plain files as they are) and text
// painting with the console font.
#include "ConsoleFont.h"

#include <zlib.h>

namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeSequences = 0x04;
constexpr std::size_t kPsf1Header = 4;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

constexpr int kSheetCells = 16;
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kLastPrintable = 126;

// Appends the file to out in pieces of up to 4096 bytes. On a failure, out may already hold the
// part read so far.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return false;
    std::uint8_t buffer[4096];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + got);
    // The loop ends on 0 at the end of the data or on a negative value for a read error, so the
    // last result tells the two apart.
    const bool ok = got == 0;
    gzclose(file);
    return ok;
}

}  // namespace

bool CConsoleFont::Load(const std::string& path)
{
    std::vector<std::uint8_t> data;
    if (!ReadWhole(path, data)) {
        error = "cannot read the font file " + path;
        return false;
    }
    // The size test comes first because the magic, mode and height bytes are indexed without
    // further checks.
    if (data.size() < kPsf1Header || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
        error = path + " is not a PSF1 console font";
        return false;
    }
    const std::uint8_t mode = data[2];
    height = data[3];
    const int count = (mode & kPsf1Mode512) ? 512 : 256;
    const std::size_t glyphBytes = std::size_t(count) * std::size_t(height);
    // A font of 256 glyphs, 16 rows high, needs 4 + 4096 bytes. This check keeps the copy below
    // inside data.
    if (height == 0 || data.size() < kPsf1Header + glyphBytes) {
        error = path + " ends before its glyphs do";
        return false;
    }
    glyphs.assign(data.begin() + kPsf1Header, data.begin() + long(kPsf1Header + glyphBytes));

    // Without a table glyph i is character i; a Unicode table names the
    // characters each glyph shows (ASCII code points equal ASCII codes).
    for (int c = 0; c < 128; ++c) glyphOfChar[c] = c;
    // The identity mapping set just above is the final one for a font without a table. With a
    // table it stays in force for characters that no entry names.
    if (!(mode & (kPsf1ModeHasTable | kPsf1ModeSequences))) return true;
    std::size_t at = kPsf1Header + glyphBytes;
    bool inSequence = false;
    // The table is a run of 16-bit values with a separator closing each glyph's list. The loop
    // needs both bytes of a value, so a cut-off table just ends the mapping early.
    for (int glyph = 0; glyph < count && at + 1 < data.size(); at += 2) {
        // The low byte comes first: 0x41 0x00 gives 0x0041, the letter A.
        const std::uint16_t value = std::uint16_t(data[at] | data[at + 1] << 8);
        if (value == kPsf1Separator) {
            ++glyph;
            inSequence = false;
        } else if (value == kPsf1StartSequence) {
            // Values after this mark spell combined characters, not single ones, so they are
            // skipped until the separator.
            inSequence = true;
        } else if (!inSequence && value < 128) {
            // When several glyphs name the same character, the last one wins.
            glyphOfChar[value] = glyph;
        }
    }
    return true;
}

bool CConsoleFont::Pixel(unsigned char c, int x, int y) const
{
    // Before a font is loaded height is 0, so this returns false for every pixel and glyphs is
    // never indexed.
    if (c >= 128 || x < 0 || y < 0 || x >= kGlyphWidth || y >= height) return false;
    const std::uint8_t bits = glyphs[std::size_t(glyphOfChar[c]) * std::size_t(height) + std::size_t(y)];
    // The highest bit is the leftmost pixel: x = 0 shifts by 7, x = 7 by 0.
    return (bits >> (kGlyphWidth - 1 - x)) & 1;
}

void CConsoleFont::DrawText(CImage& image, int x, int y, const std::string& text, Rgb colour) const
{
    // Characters without a glyph, from 128 up, paint nothing but still take a cell. A newline does
    // not start a new line.
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < kGlyphWidth; ++column)
                if (Pixel(static_cast<unsigned char>(text[i]), column, row))
                    image.Set(x + int(i) * kGlyphWidth + column, y + row, colour);
}

void CConsoleFont::DrawCentred(CImage& image, int x, int y, int w, int h, const std::string& text,
                               Rgb colour) const
{
    // Five characters are 40 pixels wide, so in a width of 100 they start 30 pixels in. Text wider
    // than the rectangle sticks out on both sides.
    const int textWidth = int(text.size()) * kGlyphWidth;
    DrawText(image, x + (w - textWidth) / 2, y + (h - height) / 2, text, colour);
}

CImage CConsoleFont::FontSheet(Rgb colour) const
{
    CImage sheet(kSheetCells * kGlyphWidth, kSheetCells * height);
    // The letter A, code 65, lands in column 1 of row 4. Cells of codes outside this range stay
    // black.
    for (unsigned char c = kFirstPrintable; c <= kLastPrintable; ++c)
        DrawText(sheet, (c % kSheetCells) * kGlyphWidth, (c / kSheetCells) * height,
                 std::string(1, char(c)), colour);
    return sheet;
}
