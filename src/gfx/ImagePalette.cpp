// The image sheet: loading a bitmap into equal frames and drawing the
// current frame, clipped or not, onto a surface.
#include "gfx/ImagePalette.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "defs/DataFiles.h"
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

// SDL 2's copy blitter, which serves SDL 1.2's interface here, writes every
// row with non-temporal stores, past the cache, when both pitches are
// multiples of 16 bytes, and 8 bytes at a time when they are multiples of 8.
// For frames as small as the game's tiles that is about fifteen times slower
// than its plain row copy, which it takes for any other pitch. A sheet's rows
// are therefore laid out with a pitch that is a multiple of 4 but not of 8;
// the pixels are the same bytes.
constexpr std::size_t kRowAlignment = 4;
constexpr std::size_t kStreamedPitch = 8;

// The sheet with its rows moved to such a pitch, in a buffer that rows then
// owns; the sheet itself when its pitch already serves, when it has a
// palette, or when the new surface cannot be made.
SDL_Surface* WithPlainCopyPitch(SDL_Surface* sheet, std::unique_ptr<Uint8[]>& rows)
{
    const SDL_PixelFormat* format = sheet->format;
    if (format->palette || sheet->pitch % kStreamedPitch != 0) return sheet;
    const std::size_t rowBytes = std::size_t(sheet->w) * format->BytesPerPixel;
    std::size_t pitch = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    if (pitch % kStreamedPitch == 0) pitch += kRowAlignment;
    // A surface's pitch is a 16-bit field.
    if (pitch > std::numeric_limits<Uint16>::max()) return sheet;
    const std::size_t height = std::size_t(sheet->h);
    std::unique_ptr<Uint8[]> pixels(new (std::nothrow) Uint8[pitch * height]);
    if (!pixels) return sheet;
    SDL_Surface* laidOut = SDL_CreateRGBSurfaceFrom(pixels.get(), sheet->w, sheet->h, format->BitsPerPixel,
                                                    int(pitch), format->Rmask, format->Gmask, format->Bmask,
                                                    format->Amask);
    if (!laidOut) return sheet;
    if (SDL_LockSurface(sheet) != 0) {
        SDL_FreeSurface(laidOut);
        return sheet;
    }
    for (std::size_t y = 0; y < height; ++y) {
        std::memcpy(pixels.get() + y * pitch, static_cast<const Uint8*>(sheet->pixels) + y * sheet->pitch, rowBytes);
    }
    SDL_UnlockSurface(sheet);
    SDL_FreeSurface(sheet);
    rows = std::move(pixels);
    return laidOut;
}

// True when SDL would copy frames of from onto to byte for byte, whatever
// the frame and the place: the same pixel format on both sides, no colour
// key, no alpha and nothing to lock.
bool CopiesBytes(const SDL_Surface* from, const SDL_Surface* to)
{
    const SDL_PixelFormat& a = *from->format;
    const SDL_PixelFormat& b = *to->format;
    return from != to && !a.palette && !b.palette && a.BitsPerPixel == b.BitsPerPixel &&
           a.BytesPerPixel == b.BytesPerPixel && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
           a.Bmask == b.Bmask && a.Amask == b.Amask && !(from->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) &&
           !SDL_MUSTLOCK(from) && !SDL_MUSTLOCK(to);
}

// True when the frame lies wholly inside its sheet, so SDL would not cut it.
bool LiesInSheet(const SDL_Surface* from, const FrameRect& source)
{
    return source.x >= 0 && source.y >= 0 && source.x + source.w <= from->w && source.y + source.h <= from->h;
}

// True when the area lies wholly inside the clip rectangle of to, so SDL
// would not clip it.
bool LiesInClip(const SDL_Surface* to, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    const SDL_Rect& clip = to->clip_rect;
    return x >= clip.x && y >= clip.y && x + w <= clip.x + clip.w && y + h <= clip.y + clip.h;
}

// True when SDL would copy the frame byte for byte: the sheet copies bytes
// onto to, and nothing is to be cut from the frame or clipped at the place.
bool IsPlainCopy(const SDL_Surface* from, const FrameRect& source, const SDL_Surface* to, const SDL_Rect& target)
{
    return CopiesBytes(from, to) && LiesInSheet(from, source) &&
           LiesInClip(to, target.x, target.y, source.w, source.h);
}

// Rows of a fixed length, which the compiler copies without a call. Each row
// also asks for the destination bytes right after it, where a tile map puts
// its next tile. A tile's rows lie a screen row apart, too far apart for the
// processor to fetch them ahead by itself; waiting for them row by row, as
// the copy reached them, cost a full redraw about a third of its time.
template <std::size_t kRowBytes>
void CopyFixedRows(const Uint8* in, int inPitch, Uint8* out, int outPitch, int rows)
{
    constexpr int kForWriting = 1;
    for (int row = 0; row < rows; ++row, in += inPitch, out += outPitch) {
        __builtin_prefetch(out + kRowBytes, kForWriting);
        std::memcpy(out, in, kRowBytes);
    }
}

// The frame copied row by row, as SDL's copy blitter does it. For a frame
// as small as a 4 x 4 minimap tile SDL's per-blit setup costs far more than
// the copy, and the minimap alone is 1,600 such frames. The rows of the
// game's 32- and 4-pixel tiles at 16 bits get a copy of their fixed length.
void CopyRows(const SDL_Surface* from, const FrameRect& source, SDL_Surface* to, const SDL_Rect& target)
{
    const std::size_t bytesPerPixel = from->format->BytesPerPixel;
    const std::size_t rowBytes = std::size_t(source.w) * bytesPerPixel;
    const auto* in = static_cast<const Uint8*>(from->pixels) + std::size_t(source.y) * from->pitch +
                     std::size_t(source.x) * bytesPerPixel;
    auto* out = static_cast<Uint8*>(to->pixels) + std::size_t(target.y) * to->pitch +
                std::size_t(target.x) * bytesPerPixel;
    switch (rowBytes) {
    case 8: CopyFixedRows<8>(in, from->pitch, out, to->pitch, source.h); break;
    case 64: CopyFixedRows<64>(in, from->pitch, out, to->pitch, source.h); break;
    default:
        for (int row = 0; row < source.h; ++row, in += from->pitch, out += to->pitch) std::memcpy(out, in, rowBytes);
    }
}

// SDL believes a bitmap's header and allocates whatever size it claims, so a
// file of a few hundred bytes could make it take gigabytes. No sheet the
// game draws comes near this many pixels (4096 x 4096).
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 24;

std::int64_t ReadLittleEndian(const Uint8* bytes, int count)
{
    std::int64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// True when the stream holds a bitmap header whose size is beyond any sheet.
// The stream is put back at its start either way; anything that is not a
// bitmap header is left for SDL to refuse.
bool ClaimsTooManyPixels(SDL_RWops* stream)
{
    // File header (14 bytes), then the info header's size and dimensions.
    constexpr int kHeaderBytes = 26;
    constexpr int kCoreInfoSize = 12;  // the old OS/2 header: 16-bit sizes
    Uint8 header[kHeaderBytes] = {};
    const bool complete = SDL_RWread(stream, header, kHeaderBytes, 1) == 1;
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    if (!complete || header[0] != 'B' || header[1] != 'M') return false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (ReadLittleEndian(header + 14, 4) == kCoreInfoSize) {
        width = ReadLittleEndian(header + 18, 2);
        height = ReadLittleEndian(header + 20, 2);
    } else {
        width = std::int32_t(ReadLittleEndian(header + 18, 4));
        height = std::int32_t(ReadLittleEndian(header + 22, 4));
    }
    if (width < 0) width = -width;
    if (height < 0) height = -height;
    return width * height > kMaxBitmapPixels;
}

}  // namespace

SDL_Surface* LoadDisplayBitmap(const char* fileName)
{
    NoteDataFile(fileName);
    SDL_RWops* stream = SDL_RWFromFile(fileName, "rb");
    if (stream && ClaimsTooManyPixels(stream)) {
        SDL_RWclose(stream);
        return nullptr;
    }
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
    rows.reset();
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
    surface = WithPlainCopyPitch(surface, rows);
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

void CImagePalette::Blit(SDL_Surface* destination, int x, int y, bool clip, bool update)
{
    if (frameCount == 0 || !destination) return;
    FrameRect source = frames[currentFrame];
    if (source.w == 0 || source.h == 0) return;
    SDL_Rect target{Sint16(x), Sint16(y), Uint16(frameWidth), Uint16(frameHeight)};
    if (clip && !ClipToSurface(destination, source, target)) return;
    if (IsPlainCopy(surface, source, destination, target)) {
        CopyRows(surface, source, destination, target);
        // What SDL leaves in the rectangle: the size it drew.
        target.w = source.w;
        target.h = source.h;
    } else {
        SDL_UpperBlit(surface, &source, destination, &target);
    }
    if (update) SDL_UpdateRects(destination, 1, &target);
}

bool CImagePalette::CopiesPlainlyOnto(const SDL_Surface* destination, std::int64_t x, std::int64_t y,
                                      std::int64_t w, std::int64_t h) const
{
    // Places beyond a 16-bit position would wrap in Blit; those stay with it.
    constexpr std::int64_t kPositionLimit = std::int64_t(std::numeric_limits<Sint16>::max()) + 1;
    return frameCount > 0 && destination && CopiesBytes(surface, destination) && x + w <= kPositionLimit &&
           y + h <= kPositionLimit && LiesInClip(destination, x, y, w, h);
}

bool CImagePalette::CopyCurrentFrame(SDL_Surface* destination, int x, int y) const
{
    const FrameRect& source = frames[currentFrame];
    if (!LiesInSheet(surface, source)) return false;
    CopyRows(surface, source, destination, SDL_Rect{Sint16(x), Sint16(y), source.w, source.h});
    return true;
}
