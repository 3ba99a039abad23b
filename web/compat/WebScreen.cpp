// The browser build's screen, drawn in memory and shown once per display
// refresh.
//
// Emscripten's SDL draws every blit straight into the page's canvas with
// drawImage: about 1,850 canvas calls for each of the game's redraws, and
// the browser records, rasterises and composites them all, although it
// shows at most one frame per display refresh and the game redraws in
// almost every turn. That work was the page's share of every turn, so the
// page made fewer turns a second than the native game, and every unit
// moved slower. Here the game's frames are drawn as SDL 1.2 draws them, by
// copying pixels in memory, and SDL_UpdateRects hands the finished
// rectangles to the page, which puts the latest frame into the canvas in
// its next animation frame. What the game draws, and when, is unchanged;
// only how a finished frame reaches the canvas differs.
#include "WebScreen.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

/// The one screen surface, once the video mode is set.
SDL_Surface* g_screen = nullptr;

/// The surfaces whose pixels are held in memory, as their canvases show
/// them, each with whether any of its pixels is fully transparent.
std::unordered_map<const SDL_Surface*, bool> g_heldPixels;

constexpr int kBytesPerPixel = 4;  // every surface of emscripten's SDL: RGBA

/// Whether the surface has a fully transparent pixel.
bool HasTransparentPixel(const SDL_Surface& surface)
{
    const Uint32 alpha = surface.format->Amask;
    if (alpha == 0) return false;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        if (std::any_of(row, row + surface.w, [alpha](Uint32 pixel) { return (pixel & alpha) == 0; })) return true;
    }
    return false;
}

/// Fetches the surface's pixels from its canvas into its memory, once:
/// the game draws from a sheet only after loading it. False when the
/// surface's pixels cannot be had in memory.
const bool* HeldPixels(SDL_Surface* surface)
{
    if (auto held = g_heldPixels.find(surface); held != g_heldPixels.end()) return &held->second;
    if (surface->format->BytesPerPixel != kBytesPerPixel) return nullptr;
    // Locking reads the canvas back into the surface's buffer; unlocking
    // puts the same pixels back, so the two stay alike.
    if (SDL_LockSurface(surface) != 0) return nullptr;
    SDL_UnlockSurface(surface);
    if (!surface->pixels) return nullptr;
    return &g_heldPixels.emplace(surface, HasTransparentPixel(*surface)).first->second;
}

/// SDL 1.2's clipping of a blit: the source rectangle to the source, then
/// the destination to its clip rectangle, shifting the source to match.
/// Leaves the drawn area in place and the source's corner in sourceX and
/// sourceY; false when nothing is left to draw.
bool ClipBlit(const SDL_Surface& source, const SDL_Rect* sourceRect, const SDL_Surface& destination,
              SDL_Rect& place, int& sourceX, int& sourceY)
{
    int x = place.x;
    int y = place.y;
    int w = source.w;
    int h = source.h;
    sourceX = 0;
    sourceY = 0;
    if (sourceRect) {
        sourceX = sourceRect->x;
        sourceY = sourceRect->y;
        w = sourceRect->w;
        h = sourceRect->h;
        if (sourceX < 0) {
            w += sourceX;
            x -= sourceX;
            sourceX = 0;
        }
        if (sourceY < 0) {
            h += sourceY;
            y -= sourceY;
            sourceY = 0;
        }
        w = std::min(w, source.w - sourceX);
        h = std::min(h, source.h - sourceY);
    }
    const SDL_Rect& clip = destination.clip_rect;
    if (const int cut = clip.x - x; cut > 0) {
        w -= cut;
        x += cut;
        sourceX += cut;
    }
    if (const int cut = clip.y - y; cut > 0) {
        h -= cut;
        y += cut;
        sourceY += cut;
    }
    w = std::min(w, clip.x + clip.w - x);
    h = std::min(h, clip.y + clip.h - y);
    if (w <= 0 || h <= 0) {
        place.w = place.h = 0;
        return false;
    }
    place = SDL_Rect{Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    return true;
}

/// Copies the rows of a clipped blit; a transparent pixel leaves the
/// screen's pixel as it was, as drawImage does.
void CopyPixels(const SDL_Surface& source, int sourceX, int sourceY, bool transparent, SDL_Surface& screen,
                const SDL_Rect& place)
{
    const auto* in = static_cast<const Uint8*>(source.pixels) + sourceY * source.pitch + sourceX * kBytesPerPixel;
    auto* out = static_cast<Uint8*>(screen.pixels) + place.y * screen.pitch + place.x * kBytesPerPixel;
    const std::size_t rowBytes = std::size_t(place.w) * kBytesPerPixel;
    const Uint32 alpha = source.format->Amask;
    for (int row = 0; row < place.h; ++row, in += source.pitch, out += screen.pitch) {
        if (!transparent) {
            std::memcpy(out, in, rowBytes);
            continue;
        }
        const auto* from = reinterpret_cast<const Uint32*>(in);
        auto* to = reinterpret_cast<Uint32*>(out);
        for (int x = 0; x < place.w; ++x) {
            if (from[x] & alpha) to[x] = from[x];
        }
    }
}

}  // namespace

// Copies rows of the screen into the frame the page shows next and, once
// per display refresh, puts that frame into the canvas. The copy keeps what
// the game draws after its update (the test text of F6) off the canvas
// until the next update, as on a desktop.
EM_JS(void, ShowScreenRows, (const Uint8* pixels, int pitch, int x, int y, int w, int h, int width, int height), {
    var shown = Module['shownFrame'];
    if (!shown || shown.width != width || shown.height != height) {
        shown = Module['shownFrame'] = new ImageData(width, height);
    }
    if (x == 0 && w == width && pitch == width * 4) {
        shown.data.set(HEAPU8.subarray(pixels + y * pitch, pixels + (y + h) * pitch), y * pitch);
    } else {
        for (var row = y; row < y + h; ++row) {
            var start = pixels + row * pitch + x * 4;
            shown.data.set(HEAPU8.subarray(start, start + w * 4), (row * width + x) * 4);
        }
    }
    if (Module['framePending']) return;
    Module['framePending'] = true;
    requestAnimationFrame(function() {
        Module['framePending'] = false;
        Module['canvas'].getContext('2d').putImageData(Module['shownFrame'], 0, 0);
        // The page notes its first frame (the time to it is one of its figures).
        if (Module['onFrameShown']) Module['onFrameShown']();
    });
});

SDL_Surface* WebSetVideoMode(int width, int height, int depth, Uint32 flags)
{
    SDL_Surface* screen = SDL_SetVideoMode(width, height, depth, flags);
    if (screen && screen->pixels && screen->format->BytesPerPixel == kBytesPerPixel) {
        std::memset(screen->pixels, 0, std::size_t(screen->pitch) * screen->h);
        g_screen = screen;
    }
    return screen;
}

int WebUpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect)
{
    if (!source || !destination) return -1;
    const bool* transparent = destination == g_screen ? HeldPixels(source) : nullptr;
    if (!transparent) return SDL_UpperBlit(source, sourceRect, destination, destinationRect);
    SDL_Rect whole{0, 0, 0, 0};
    SDL_Rect& place = destinationRect ? *destinationRect : whole;
    int sourceX = 0;
    int sourceY = 0;
    if (ClipBlit(*source, sourceRect, *destination, place, sourceX, sourceY)) {
        CopyPixels(*source, sourceX, sourceY, *transparent, *destination, place);
    }
    return 0;
}

int WebFillRect(SDL_Surface* surface, SDL_Rect* rect, Uint32 colour)
{
    if (!surface || surface != g_screen) return SDL_FillRect(surface, rect, colour);
    // The screen's pixels are in memory, so the fill is made there, cut to
    // the clip rectangle as SDL 1.2 cuts it; what the game maps for the
    // screen is opaque.
    SDL_Rect place = rect ? *rect : SDL_Rect{0, 0, Uint16(surface->w), Uint16(surface->h)};
    const SDL_Rect& clip = surface->clip_rect;
    const int x = std::max(int(place.x), int(clip.x));
    const int y = std::max(int(place.y), int(clip.y));
    const int w = std::min(int(place.x) + int(place.w), int(clip.x) + int(clip.w)) - x;
    const int h = std::min(int(place.y) + int(place.h), int(clip.y) + int(clip.h)) - y;
    place = w > 0 && h > 0 ? SDL_Rect{Sint16(x), Sint16(y), Uint16(w), Uint16(h)} : SDL_Rect{Sint16(x), Sint16(y), 0, 0};
    if (rect) *rect = place;
    const Uint32 value = colour | surface->format->Amask;
    for (int row = 0; row < int(place.h); ++row) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + (y + row) * surface->pitch) + x;
        std::fill_n(out, place.w, value);
    }
    return 0;
}

void WebUpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects)
{
    if (!screen || screen != g_screen || !rects) return;
    for (int i = 0; i < count; ++i) {
        const int x = std::max(0, int(rects[i].x));
        const int y = std::max(0, int(rects[i].y));
        const int w = std::min(int(rects[i].x) + int(rects[i].w), screen->w) - x;
        const int h = std::min(int(rects[i].y) + int(rects[i].h), screen->h) - y;
        if (w > 0 && h > 0) {
            ShowScreenRows(static_cast<const Uint8*>(screen->pixels), screen->pitch, x, y, w, h, screen->w, screen->h);
        }
    }
}

void WebFreeSurface(SDL_Surface* surface)
{
    WebForgetPixels(surface);
    SDL_FreeSurface(surface);
}

void WebForgetPixels(const SDL_Surface* surface)
{
    g_heldPixels.erase(surface);
}
