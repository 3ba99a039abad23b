// The minimap's picture of the whole map. It is worked out once, so that a
// frame only copies it: cells of whole pixels take their tile shrunk to
// that size (a pixel the mean of the tile pixels it covers), smaller cells
// share a pixel, which takes the mean of those cells' tiles.
#include "gfx/MinimapImage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "gfx/ImagePalette.h"
#include "gfx/TileMap.h"

namespace {

/// A picture of more pixels is refused: a window file can ask for a panel
/// of 65535 x 65535, whose surface's size would not fit SDL 1.2's sums.
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 22;

/// Sums of colour channels, and how many pixels went in.
struct ColourSum
{
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;
    std::uint64_t count = 0;

    void Add(Uint8 red, Uint8 green, Uint8 blue, std::uint64_t times = 1)
    {
        r += std::uint64_t(red) * times;
        g += std::uint64_t(green) * times;
        b += std::uint64_t(blue) * times;
        count += times;
    }
    void Add(const ColourSum& mean) { Add(Uint8(mean.r), Uint8(mean.g), Uint8(mean.b)); }
    /// The mean, truncated as the mini tiles were shrunk from the tiles.
    ColourSum Mean() const
    {
        if (count == 0) return {};
        return {r / count, g / count, b / count, 1};
    }
};

/// The colour of pixel (x, y) of a locked surface.
void ReadPixel(const SDL_Surface& surface, int x, int y, Uint8& r, Uint8& g, Uint8& b)
{
    const int bytes = surface.format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface.pixels) + std::size_t(y) * surface.pitch +
                      std::size_t(x) * std::size_t(bytes);
    Uint32 value = 0;
    switch (bytes) {
    case 1: value = *at; break;
    case 2: value = *reinterpret_cast<const Uint16*>(at); break;
    case 3:
        value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? Uint32(at[0] | at[1] << 8 | at[2] << 16)
                                                : Uint32(at[2] | at[1] << 8 | at[0] << 16);
        break;
    default: value = *reinterpret_cast<const Uint32*>(at); break;
    }
    SDL_GetRGB(value, surface.format, &r, &g, &b);
}

/// The source units [first, end) that target unit index of count covers
/// when count target units span size source units; never empty.
void Span(std::int64_t index, std::int64_t count, std::int64_t size, std::int64_t& first, std::int64_t& end)
{
    first = index * size / count;
    end = std::max(first + 1, ((index + 1) * size + count - 1) / count);
    end = std::min(end, size);
}

/// The sheet pixels (x0..x1, y0..y1) of frame rect, summed.
ColourSum SumFramePixels(const SDL_Surface& sheet, const FrameRect& rect, std::int64_t x0, std::int64_t x1,
                         std::int64_t y0, std::int64_t y1)
{
    ColourSum sum;
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) {
            const int px = int(rect.x + x);
            const int py = int(rect.y + y);
            if (px < 0 || py < 0 || px >= sheet.w || py >= sheet.h) continue;
            Uint8 r = 0, g = 0, b = 0;
            ReadPixel(sheet, px, py, r, g, b);
            sum.Add(r, g, b);
        }
    }
    return sum;
}

/// Sets pixel (x, y) of a locked surface to the colour of mean.
void FillPixel(SDL_Surface* surface, int x, int y, const ColourSum& mean)
{
    const Uint32 value = SDL_MapRGB(surface->format, Uint8(mean.r), Uint8(mean.g), Uint8(mean.b));
    const int bytes = surface->format->BytesPerPixel;
    Uint8* at = static_cast<Uint8*>(surface->pixels) + std::size_t(y) * surface->pitch +
                std::size_t(x) * std::size_t(bytes);
    switch (bytes) {
    case 1: *at = Uint8(value); break;
    case 2: *reinterpret_cast<Uint16*>(at) = Uint16(value); break;
    case 3:
        for (int i = 0; i < 3; ++i) {
            const int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 * i : 8 * (2 - i);
            at[i] = Uint8(value >> shift);
        }
        break;
    default: *reinterpret_cast<Uint32*>(at) = value; break;
    }
}

}  // namespace

CMinimapImage::~CMinimapImage()
{
    Release();
}

bool CMinimapImage::Build(const CTileMap& map, CImagePalette& sheet, int panelWidth, int panelHeight)
{
    Release();
    if (!map.cells || map.width <= 0 || map.height <= 0 || !sheet.surface || !sheet.frames || sheet.frameCount <= 0 ||
        sheet.frameWidth <= 0 || sheet.frameHeight <= 0 || panelWidth <= 0 || panelHeight <= 0) {
        return false;
    }
    const int perCell = std::min(panelWidth / map.width, panelHeight / map.height);
    if (perCell >= 1) {
        width = map.width * perCell;
        height = map.height * perCell;
    } else if (std::int64_t(panelWidth) * map.height <= std::int64_t(panelHeight) * map.width) {
        width = panelWidth;
        height = int(std::max<std::int64_t>(1, std::int64_t(map.height) * panelWidth / map.width));
    } else {
        height = panelHeight;
        width = int(std::max<std::int64_t>(1, std::int64_t(map.width) * panelHeight / map.height));
    }
    if (std::int64_t(width) * height > kMaxPicturePixels) return Release();
    const SDL_PixelFormat& format = *sheet.surface->format;
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format.BitsPerPixel, format.Rmask, format.Gmask,
                                   format.Bmask, 0);
    if (!surface) return Release();
    columns = map.width;
    rows = map.height;
    left = (panelWidth - width) / 2;
    top = (panelHeight - height) / 2;

    // The frame each cell shows, resolved in drawing order: a tile outside
    // the sheet keeps the frame of the cell before it.
    const std::size_t cellCount = std::size_t(columns) * std::size_t(rows);
    std::vector<std::int32_t> frameOf(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        sheet.SetFrame(map.cells[i].tile);
        frameOf[i] = sheet.currentFrame;
    }

    // Both are locked while their pixels are read and written; a picture
    // that cannot be is no picture.
    if (SDL_LockSurface(sheet.surface) < 0) return Release();
    if (SDL_LockSurface(surface) < 0) {
        SDL_UnlockSurface(sheet.surface);
        return Release();
    }
    const SDL_Surface& pixels = *sheet.surface;
    if (perCell >= 1) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const FrameRect& rect = sheet.frames[frameOf[std::size_t(row) * columns + column]];
                for (int b = 0; b < perCell; ++b) {
                    std::int64_t y0 = 0, y1 = 0;
                    Span(b, perCell, sheet.frameHeight, y0, y1);
                    for (int a = 0; a < perCell; ++a) {
                        std::int64_t x0 = 0, x1 = 0;
                        Span(a, perCell, sheet.frameWidth, x0, x1);
                        FillPixel(surface, column * perCell + a, row * perCell + b,
                                  SumFramePixels(pixels, rect, x0, x1, y0, y1).Mean());
                    }
                }
            }
        }
    } else {
        // Every tile's mean once, the first time a cell shows it.
        std::vector<std::optional<ColourSum>> tileMean(std::size_t(sheet.frameCount));
        const auto meanOf = [&](std::int32_t frame) -> const ColourSum& {
            std::optional<ColourSum>& mean = tileMean[std::size_t(frame)];
            if (!mean) {
                mean = SumFramePixels(pixels, sheet.frames[frame], 0, sheet.frameWidth, 0, sheet.frameHeight).Mean();
            }
            return *mean;
        };
        for (int y = 0; y < height; ++y) {
            std::int64_t row0 = 0, row1 = 0;
            Span(y, height, rows, row0, row1);
            for (int x = 0; x < width; ++x) {
                std::int64_t column0 = 0, column1 = 0;
                Span(x, width, columns, column0, column1);
                ColourSum sum;
                for (std::int64_t row = row0; row < row1; ++row) {
                    for (std::int64_t column = column0; column < column1; ++column) {
                        sum.Add(meanOf(frameOf[std::size_t(row) * std::size_t(columns) + std::size_t(column)]));
                    }
                }
                FillPixel(surface, x, y, sum.Mean());
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UnlockSurface(sheet.surface);
    return true;
}

bool CMinimapImage::Release()
{
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    width = height = columns = rows = left = top = 0;
    return false;
}

void CMinimapImage::Blit(SDL_Surface* target, int x, int y) const
{
    if (!surface || !target) return;
    SDL_Rect at{Sint16(x + left), Sint16(y + top), 0, 0};
    SDL_UpperBlit(surface, nullptr, target, &at);
}

int CMinimapImage::PixelX(std::int64_t column) const
{
    return columns > 0 ? left + int(column * width / columns) : left;
}

int CMinimapImage::PixelY(std::int64_t row) const
{
    return rows > 0 ? top + int(row * height / rows) : top;
}

int CMinimapImage::ColumnAt(int x) const
{
    if (width <= 0) return 0;
    const std::int64_t column = std::int64_t(std::max(0, x - left)) * columns / width;
    return int(std::min<std::int64_t>(column, columns - 1));
}

int CMinimapImage::RowAt(int y) const
{
    if (height <= 0) return 0;
    const std::int64_t row = std::int64_t(std::max(0, y - top)) * rows / height;
    return int(std::min<std::int64_t>(row, rows - 1));
}

bool CMinimapImage::Covers(int x, int y) const
{
    return surface && x >= left && x < left + width && y >= top && y < top + height;
}
