// The rectangle of one frame or glyph inside a sheet: the layout of
// SDL_Rect (x, y signed 16-bit; w, h unsigned 16-bit), so it can be handed
// to SDL's blits as it is.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <limits>

using FrameRect = SDL_Rect;

/// Stores (x, y, w, h) in out when every value fits its 16-bit field;
/// otherwise leaves out untouched and returns false.
inline bool FitFrameRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                         FrameRect& out)
{
    using Position = std::numeric_limits<Sint16>;
    using Size = std::numeric_limits<Uint16>;
    if (x < Position::min() || x > Position::max() || y < Position::min() || y > Position::max()) {
        return false;
    }
    if (w < 0 || w > Size::max() || h < 0 || h > Size::max()) return false;
    out = FrameRect{Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    return true;
}
