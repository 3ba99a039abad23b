// Painting operations on CImage and the Windows bitmap and PNG writers.
#include "Image.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

// Adding 0.5 before the cut to an integer rounds to the nearest value: 127.6 becomes 128. The
// clamp must come before the cast, as converting a float outside the target's range is undefined.
std::uint8_t Channel(float value)
{
    return std::uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Lowest channel values that survive the game's 16-bit screen format.
constexpr int kMinRed = 8;
// Six bits of green drop the lowest two, so 4 is the first value left above zero. Red and blue
// drop three bits, which makes theirs 8.
constexpr int kMinGreen = 4;
constexpr int kMinBlue = 8;

constexpr int kBmpFileHeader = 14;
constexpr int kBmpInfoHeader = 40;
constexpr int kBmpPixelsPerMetre = 2835;  // 72 dots per inch

// Lowest byte first, as bitmap headers want it: 24 in two bytes is 0x18 0x00. bytes must not
// exceed 4, since the shift has to stay below 32.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// Highest byte first, the order of PNG numbers: 64 becomes 0x00 0x00 0x00 0x40.
void PutBe(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kPngBitDepth = 8;
constexpr std::uint8_t kPngTrueColour = 2;
constexpr std::uint8_t kPngNoFilter = 0;

/// One PNG chunk: length, type, data and the CRC of type and data.
void PutPngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, without the type or the CRC.
    PutBe(out, std::uint32_t(data.size()));
    // Taken after the length is written, so that the CRC below starts at the type.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}

}  // namespace

Rgb Shade(Rgb c, float factor)
{
    return {Channel(c.r * factor), Channel(c.g * factor), Channel(c.b * factor)};
}

Rgb Mix(Rgb a, Rgb b, float t)
{
    // The channel difference is an int and may be negative: from 200 to 100 with t = 0.25 gives
    // 175. A t outside 0 to 1 runs past the two colours until Channel clamps it.
    return {Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t),
            Channel(a.b + (b.b - a.b) * t)};
}

Rgb Opaque(Rgb c)
{
    // One channel that survives is enough, so {0, 0, 8} stays as it is while {7, 3, 7} becomes {8,
    // 4, 8}.
    if (c.r >= kMinRed || c.g >= kMinGreen || c.b >= kMinBlue) return c;
    return {std::uint8_t(kMinRed), std::uint8_t(kMinGreen), std::uint8_t(kMinBlue)};
}

CImage::CImage(int width, int height, Rgb fill)
    : width(width), height(height), pixels(std::size_t(width) * std::size_t(height), fill)
{
}

Rgb CImage::At(int x, int y) const
{
    // There is no bounds check here, unlike in Set; a column past the right edge would read from
    // the next row.
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

void CImage::Set(int x, int y, Rgb c)
{
    // FillRect, Bevel and Paste rely on this test for their clipping and pass coordinates on
    // unchecked.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = c;
}

void CImage::FillRect(int x, int y, int w, int h, Rgb c)
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) Set(column, row, c);
}

void CImage::Bevel(int x, int y, int w, int h, int thickness, Rgb light, Rgb dark, bool sunken)
{
    const Rgb topLeft = sunken ? dark : light;
    const Rgb bottomRight = sunken ? light : dark;
    // Each pass draws a ring one pixel further in and two shorter: at width 64 the second strip is
    // 62 long. The bottom and right strips come last, so the top-right and bottom-left corner
    // pixels take their colour.
    for (int i = 0; i < thickness; ++i) {
        FillRect(x + i, y + i, w - 2 * i, 1, topLeft);
        FillRect(x + i, y + i, 1, h - 2 * i, topLeft);
        FillRect(x + i, y + h - 1 - i, w - 2 * i, 1, bottomRight);
        FillRect(x + w - 1 - i, y + i, 1, h - 2 * i, bottomRight);
    }
}

void CImage::Paste(const CImage& source, int x, int y)
{
    // Black pixels are copied like any others, so nothing of the picture shows through the pasted
    // area.
    for (int row = 0; row < source.height; ++row)
        for (int column = 0; column < source.width; ++column)
            Set(x + column, y + row, source.At(column, row));
}

bool CImage::SaveBmp(const std::string& path) const
{
    // Rows are stored bottom-up, blue-green-red, each padded to 4 bytes.
    const std::uint32_t stride = (std::uint32_t(width) * 3 + 3) & ~3u;
    // The stride includes the padding: a width of 5 needs 15 bytes and takes 16.
    const std::uint32_t imageBytes = stride * std::uint32_t(height);
    std::vector<std::uint8_t> out;
    out.reserve(kBmpFileHeader + kBmpInfoHeader + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, kBmpFileHeader + kBmpInfoHeader + imageBytes, 4);
    PutLe(out, 0, 4);  // reserved
    // Offset of the first pixel byte, 54, right after both headers.
    PutLe(out, kBmpFileHeader + kBmpInfoHeader, 4);
    PutLe(out, kBmpInfoHeader, 4);
    PutLe(out, std::uint32_t(width), 4);
    // A positive height declares the rows bottom-up, which the loop below must match.
    PutLe(out, std::uint32_t(height), 4);
    PutLe(out, 1, 2);   // planes
    PutLe(out, 24, 2);  // bits per pixel
    PutLe(out, 0, 4);   // no compression
    PutLe(out, imageBytes, 4);
    PutLe(out, kBmpPixelsPerMetre, 4);
    PutLe(out, kBmpPixelsPerMetre, 4);
    PutLe(out, 0, 4);  // colours used
    PutLe(out, 0, 4);  // important colours
    for (int row = height - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column) {
            const Rgb c = At(column, row);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (std::uint32_t pad = std::uint32_t(width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return WriteFile(path, out);
}

bool CImage::SavePng(const std::string& path) const
{
    // Rows from the top, red-green-blue, each after its filter byte, packed
    // a row at a time: a large map's preview is not held a second time
    // unpacked.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return false;
    std::vector<std::uint8_t> packed;
    // Feeds bytes to the compressor and appends what comes out to packed. It returns true only
    // once all of the input is consumed, so the caller may then reuse its buffer.
    const auto pack = [&stream, &packed](std::uint8_t* bytes, std::size_t size, int flush) {
        std::uint8_t chunk[1 << 16];
        stream.next_in = bytes;
        stream.avail_in = uInt(size);
        int result = Z_OK;
        do {
            stream.next_out = chunk;
            stream.avail_out = sizeof chunk;
            result = deflate(&stream, flush);
            // Only this result counts as a failure. Z_BUF_ERROR merely means that a further call
            // had nothing left to do, which happens when the output exactly filled the chunk
            // before.
            if (result == Z_STREAM_ERROR) return false;
            // A full chunk may mean that more output is waiting, so the loop goes on until deflate
            // leaves room in it.
            packed.insert(packed.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        } while (stream.avail_out == 0);
        // When finishing, only Z_STREAM_END proves that the stream is complete.
        return flush != Z_FINISH || result == Z_STREAM_END;
    };
    std::vector<std::uint8_t> row;
    bool packing = true;
    for (int y = 0; y < height && packing; ++y) {
        row.assign(1, kPngNoFilter);
        for (int column = 0; column < width; ++column) {
            const Rgb c = At(column, y);
            row.insert(row.end(), {c.r, c.g, c.b});
        }
        packing = pack(row.data(), row.size(), Z_NO_FLUSH);
    }
    // Rows are packed without flushing, so the compressor still holds data; this call without
    // input drains it and ends the stream.
    packing = packing && pack(nullptr, 0, Z_FINISH);
    // Runs whether packing worked or not, as the compressor's memory has to be freed before either
    // return.
    deflateEnd(&stream);
    if (!packing) return false;

    std::vector<std::uint8_t> header;
    PutBe(header, std::uint32_t(width));
    PutBe(header, std::uint32_t(height));
    header.insert(header.end(), {kPngBitDepth, kPngTrueColour, 0, 0, 0});  // deflate, no filter set, no interlace
    std::vector<std::uint8_t> out(std::begin(kPngSignature), std::end(kPngSignature));
    PutPngChunk(out, "IHDR", header);
    // The whole compressed stream goes into a single chunk, between the header and the empty end
    // chunk.
    PutPngChunk(out, "IDAT", packed);
    PutPngChunk(out, "IEND", {});
    return WriteFile(path, out);
}
