// The image sheet: loading a bitmap into equal frames and drawing the
// current frame, clipped or not, onto a surface.
#include "gfx/ImagePalette.h"

#include <limits>
#include <new>

#include "defs/Log.h"

namespace
{

// Larger frame tables are refused as if the allocation had failed: no sheet
// of the game comes near it, and filling billions of entries would exhaust
// memory long before anything was drawn.
constexpr std::int64_t kMaxFrameCount = std::int64_t(1) << 22;

// A frame must be at least one pixel, fit into the bitmap once and fit the
// 16-bit size fields of a rectangle; anything else cannot be cut into frames.
bool FrameSizeFits(const SDL_Surface* bitmap, int frameWidth, int frameHeight)
{
    constexpr int largest = std::numeric_limits<Uint16>::max();
    return frameWidth > 0 && frameHeight > 0 && frameWidth <= largest && frameHeight <= largest &&
           bitmap->w >= frameWidth && bitmap->h >= frameHeight;
}

// Clips the destination rectangle against the whole destination surface and
// cuts the source to match; false when nothing is left to draw. The steps run
// in this order on purpose: the right and bottom edges are cut first, from
// the unshifted position.
bool ClipToSurface(const SDL_Surface* destination, FrameRect& source, SDL_Rect& target)
{
    int dx = target.x;
    int dy = target.y;
    int dw = target.w;
    int dh = target.h;
    int sx = source.x;
    int sy = source.y;
    if (dx + dw > destination->w) dw = destination->w - dx;
    if (dy + dh > destination->h) dh = destination->h - dy;
    if (dx < 0) {
        sx -= dx;
        dw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        dh += dy;
        dy = 0;
    }
    if (dw <= 0 || dh <= 0) return false;
    // A visible part that lies beyond what a rectangle can address is not drawn.
    return FitFrameRect(sx, sy, dw, dh, source) && FitFrameRect(dx, dy, dw, dh, target);
}

}  // namespace

SDL_Surface* LoadDisplayBitmap(const char* fileName)
{
    SDL_RWops* stream = SDL_RWFromFile(fileName, "rb");
    SDL_Surface* loaded = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (!loaded) return nullptr;
    if (SDL_Surface* converted = SDL_DisplayFormat(loaded)) {
        SDL_FreeSurface(loaded);
        return converted;
    }
    return loaded;
}

CImagePalette::CImagePalette()
    : surface(nullptr), frames(nullptr), frameCount(0), frameWidth(0), frameHeight(0), currentFrame(0)
{
}

CImagePalette::~CImagePalette()
{
    Release();
}

void CImagePalette::Release()
{
    delete[] frames;
    frames = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    frameCount = 0;
    currentFrame = 0;
}

bool CImagePalette::Load(const char* fileName, int firstFrame, int lastFrame, int frameWidth,
                         int frameHeight, bool colourKey)
{
    Release();
    this->frameWidth = frameWidth;
    this->frameHeight = frameHeight;

    surface = LoadDisplayBitmap(fileName);
    if (!surface) {
        ErrorReport("CImagePalette::Load() - Failed to load the bitmap \"", fileName, "\"");
        return false;
    }
    if (!FrameSizeFits(surface, frameWidth, frameHeight)) {
        Release();
        return false;
    }

    // Counted in 64 bits: lastFrame - firstFrame + 1 overflows 32 bits for
    // extreme arguments. An explicit range is kept whatever the bitmap holds.
    const std::int64_t columns = surface->w / frameWidth;
    const std::int64_t count = lastFrame >= firstFrame
                                   ? std::int64_t(lastFrame) - firstFrame + 1
                                   : std::int64_t(surface->h / frameHeight) * columns;
    if (count > kMaxFrameCount) {
        Release();
        return false;
    }
    frames = new (std::nothrow) FrameRect[count];
    if (!frames) {
        Release();
        return false;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        // Frames before the bitmap's first, or placed where the 16-bit fields
        // cannot reach, stay empty and draw nothing. Frames past the bitmap's
        // end keep their place: SDL cuts the source to the bitmap.
        const std::int64_t n = firstFrame + i;
        FrameRect rect{0, 0, 0, 0};
        if (n >= 0) {
            FitFrameRect(n % columns * frameWidth, n / columns * frameHeight, frameWidth, frameHeight,
                         rect);
        }
        frames[i] = rect;
    }
    frameCount = std::int32_t(count);

    if (colourKey) SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 0, 0));
    return true;
}

void CImagePalette::SetFrame(int index)
{
    if (index >= 0 && index < frameCount) currentFrame = index;
}

void CImagePalette::Blit(SDL_Surface* destination, int x, int y, bool clip, bool update)
{
    if (frameCount == 0 || !destination) return;
    FrameRect source = frames[currentFrame];
    if (source.w == 0 || source.h == 0) return;
    SDL_Rect target{Sint16(x), Sint16(y), Uint16(frameWidth), Uint16(frameHeight)};
    if (clip && !ClipToSurface(destination, source, target)) return;
    SDL_UpperBlit(surface, &source, destination, &target);
    if (update) SDL_UpdateRects(destination, 1, &target);
}
