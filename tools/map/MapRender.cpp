// Rendering: SDL on the dummy driver with a 32-bit display, so that the
// sheet keeps every colour of its bitmap, and the tile map drawn into a
// window over a surface of the map's size.
#include "map/MapRender.h"

#include <SDL.h>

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

}  // namespace

void RenderMap(const std::string& tileSheet, const std::string& mapFile, const std::string& pngFile)
{
    const CDrawingVideo video;
    CTileMap map;
    LoadTileSheet(tileSheet, map);
    if (!map.LoadMap(mapFile.c_str())) {
        throw CMapError(mapFile, "cannot be opened, or its size is not a grid the game can hold");
    }
    const std::int64_t width = std::int64_t(map.width) * map.frameWidth;
    const std::int64_t height = std::int64_t(map.height) * map.frameHeight;
    if (width > kMaxRenderSide || height > kMaxRenderSide || width * height > kMaxRenderPixels) {
        throw CMapError(mapFile, "its picture would be " + std::to_string(width) + " x " + std::to_string(height) +
                                     " pixels, more than the " + std::to_string(kMaxRenderSide) +
                                     " pixels a side and " + std::to_string(kMaxRenderPixels) +
                                     " in all that a preview is drawn at");
    }
    const SDL_PixelFormat* format = SDL_GetVideoSurface()->format;
    if (format->BytesPerPixel != kDisplayBits / 8) throw CMapError("SDL", "gave no 32-bit display to draw on");
    const std::unique_ptr<SDL_Surface, SurfaceFree> picture(
        SDL_CreateRGBSurface(SDL_SWSURFACE, int(width), int(height), format->BitsPerPixel, format->Rmask,
                             format->Gmask, format->Bmask, format->Amask));
    if (!picture) throw CMapError(pngFile, "no surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");

    CWindow window(picture.get());
    window.w = Uint16(width);
    window.h = Uint16(height);
    map.window = &window;
    map.Draw();

    CImage image{int(width), int(height)};
    SDL_LockSurface(picture.get());
    for (int y = 0; y < int(height); ++y) {
        const auto* row = static_cast<const Uint32*>(picture->pixels) + std::size_t(y) * (picture->pitch / 4);
        for (int x = 0; x < int(width); ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(row[x], picture->format, &r, &g, &b);
            image.Set(x, y, Rgb{r, g, b});
        }
    }
    SDL_UnlockSurface(picture.get());
    if (!image.SavePng(pngFile)) throw CMapError(pngFile, "cannot be written");
}
