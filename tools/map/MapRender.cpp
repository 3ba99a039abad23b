// Rendering: SDL on the dummy driver with a 32-bit display, so that the
// sheet keeps every colour of its bitmap, and the tile map drawn into a
// window over a block of cells at a time.
#include "map/MapRender.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "datagen/Image.h"
#include "gfx/TileMap.h"
#include "map/MapError.h"
#include "map/TileSheet.h"
#include "ui/Window.h"

namespace {

constexpr int kDisplayBits = 32;

/// SDL started for drawing only, quit at the end.
class CDrawingVideo
{
public:
    CDrawingVideo()
    {
        // A preview opens no window, whatever driver the desktop asks for.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(1, 1, kDisplayBits, SDL_SWSURFACE)) {
            const std::string why = SDL_GetError();
            SDL_Quit();
            throw CMapError("SDL", "cannot start its dummy video driver: " + why);
        }
    }
    ~CDrawingVideo() { SDL_Quit(); }
    CDrawingVideo(const CDrawingVideo&) = delete;
    CDrawingVideo& operator=(const CDrawingVideo&) = delete;
};

struct SurfaceFree
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

/// Cells drawn at once: a part of a row, or whole rows of a narrow map, so
/// that the surface they are drawn on stays small whatever the map's shape.
constexpr int kBlockCells = 256;

/// The default size of a cell in the picture: the tiles' own, unless the
/// picture would then be wider or taller than kMaxRenderSide.
int DefaultCell(const CTileMap& map)
{
    return int(std::clamp<std::int64_t>(kMaxRenderSide / std::max(map.width, map.height), 1, map.frameWidth));
}

/// The mean colour of the source pixels [x0, x1) x [y0, y1) of a locked
/// surface of 8 bits a channel in 32-bit pixels. The channels are taken
/// out by the format's masks here rather than by SDL_GetRGB: a map drawn
/// small reads every pixel of every tile, billions of them for the
/// largest maps.
Rgb MeanColour(const SDL_Surface* surface, int x0, int x1, int y0, int y1)
{
    const SDL_PixelFormat& format = *surface->format;
    std::uint64_t r = 0;
    std::uint64_t g = 0;
    std::uint64_t b = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + std::size_t(y) * (surface->pitch / 4);
        for (int x = x0; x < x1; ++x) {
            r += (row[x] & format.Rmask) >> format.Rshift;
            g += (row[x] & format.Gmask) >> format.Gshift;
            b += (row[x] & format.Bmask) >> format.Bshift;
        }
    }
    const std::uint64_t count = std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0);
    const auto mean = [count](std::uint64_t sum) { return std::uint8_t((sum + count / 2) / count); };
    return Rgb{mean(r), mean(g), mean(b)};
}

/// The first source pixel of the n-th of `parts` equal parts of `length`;
/// parts larger than the pixels take at least one each.
int PartStart(int n, int parts, int length)
{
    return int(std::int64_t(n) * length / parts);
}

/// Copies the tile drawn at (sourceX, sourceY) of the block into the
/// picture at (x, y), shrunk (or grown) to size x size pixels: each pixel
/// the mean of the tile's pixels under it, so that a picture at the tiles'
/// own size is a plain copy.
void PutCell(const SDL_Surface* block, int sourceX, int sourceY, int tile, CImage& image, int x, int y, int size)
{
    for (int py = 0; py < size; ++py) {
        const int y0 = sourceY + PartStart(py, size, tile);
        const int y1 = std::max(y0 + 1, sourceY + PartStart(py + 1, size, tile));
        for (int px = 0; px < size; ++px) {
            const int x0 = sourceX + PartStart(px, size, tile);
            const int x1 = std::max(x0 + 1, sourceX + PartStart(px + 1, size, tile));
            image.Set(x + px, y + py, MeanColour(block, x0, x1, y0, y1));
        }
    }
}

}  // namespace

void RenderMap(const std::string& tileSheet, const std::string& mapFile, const std::string& pngFile,
               std::optional<int> cellSize)
{
    const CDrawingVideo video;
    CTileMap map;
    LoadTileSheet(tileSheet, map);
    if (!map.LoadMap(mapFile.c_str())) {
        throw CMapError(mapFile, "cannot be opened, or its size is not a grid the game can hold");
    }
    // The game's tiles are square, and so are the cells of the picture.
    const int cell = cellSize.value_or(DefaultCell(map));
    const std::int64_t width = std::int64_t(map.width) * cell;
    const std::int64_t height = std::int64_t(map.height) * cell;
    if (width * height > kMaxRenderPixels) {
        throw CMapError(mapFile, "at " + std::to_string(cell) + " pixels a cell its picture would be " +
                                     std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
                                     std::to_string(kMaxRenderPixels) + " a preview is drawn at; ask for smaller "
                                     "cells with --cell");
    }
    const SDL_PixelFormat* format = SDL_GetVideoSurface()->format;
    if (format->BytesPerPixel != kDisplayBits / 8 || format->Rloss != 0 || format->Gloss != 0 || format->Bloss != 0) {
        throw CMapError("SDL", "gave no 32-bit display of 8 bits a colour to draw on");
    }
    const int blockColumns = std::min(map.width, kBlockCells);
    const int blockRows = map.width <= kBlockCells ? std::min(map.height, kBlockCells / map.width) : 1;
    const std::unique_ptr<SDL_Surface, SurfaceFree> block(
        SDL_CreateRGBSurface(SDL_SWSURFACE, blockColumns * map.frameWidth, blockRows * map.frameHeight,
                             format->BitsPerPixel, format->Rmask, format->Gmask, format->Bmask, format->Amask));
    if (!block) throw CMapError(pngFile, "no surface to draw " + std::to_string(blockColumns * blockRows) + " cells on");

    CWindow window(block.get());
    map.window = &window;
    CImage image{int(width), int(height)};
    // Row by row, and along a row block by block (a block of several rows
    // holds them whole): the order the whole map would be drawn in, so that
    // a tile outside the sheet repeats the same tile before it.
    for (int top = 0; top < map.height; top += blockRows) {
        const int rows = std::min(blockRows, map.height - top);
        for (int first = 0; first < map.width; first += blockColumns) {
            const int columns = std::min(blockColumns, map.width - first);
            window.w = Uint16(columns * map.frameWidth);
            window.h = Uint16(rows * map.frameHeight);
            map.scrollX = first;
            map.scrollY = top;
            map.Draw();
            SDL_LockSurface(block.get());
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    PutCell(block.get(), c * map.frameWidth, r * map.frameHeight, map.frameWidth, image,
                            (first + c) * cell, (top + r) * cell, cell);
                }
            }
            SDL_UnlockSurface(block.get());
        }
    }
    if (!image.SavePng(pngFile)) throw CMapError(pngFile, "cannot be written");
}
