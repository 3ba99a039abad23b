// An image sheet: one bitmap cut into equal frames numbered row by row,
// drawn one frame at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "gfx/FrameRect.h"

/// Loads a Windows bitmap and converts it to the display's format (keeping
/// its own format when conversion fails); null when it can't be loaded.
SDL_Surface* LoadDisplayBitmap(const char* fileName);

class CImagePalette
{
public:
    CImagePalette();
    ~CImagePalette();
    CImagePalette(const CImagePalette&) = delete;
    CImagePalette& operator=(const CImagePalette&) = delete;

    /// Loads the bitmap and keeps bitmap frames firstFrame..lastFrame (every
    /// whole frame when lastFrame < firstFrame). Black becomes transparent
    /// when colourKey is set. False, with the sheet empty and drawing nothing,
    /// when the bitmap can't be loaded, does not hold one whole frame, or
    /// would need an oversized frame table. Frames outside the bitmap draw nothing.
    bool Load(const char* fileName, int firstFrame, int lastFrame, int frameWidth, int frameHeight,
              bool colourKey);

    /// Makes index the current frame; an index outside the sheet is ignored.
    void SetFrame(int index)
    {
        if (index >= 0 && index < frameCount) currentFrame = index;
    }

    /// Draws the current frame with its top-left corner at (x, y).
    void Blit(SDL_Surface* destination, int x, int y, bool clip, bool update);

    SDL_Surface* surface;       ///< the bitmap in the display's format; null while empty
    FrameRect* frames;          ///< one rectangle per kept frame; null while empty
    std::int32_t frameCount;    ///< entries in frames; 0 while empty
    std::int32_t frameWidth;    ///< width of every frame, pixels
    std::int32_t frameHeight;   ///< height of every frame, pixels
    std::int32_t currentFrame;  ///< the frame Blit draws

protected:
    /// True when every frame of the sheet that lies inside it, drawn by Blit
    /// without clipping anywhere in the area (x, y, w, h) of destination,
    /// would be a byte copy: the sheet is loaded, SDL would copy its pixels
    /// onto destination as they are, and the area lies inside destination's
    /// clip rectangle. Callers that draw many frames into one area ask once.
    bool CopiesPlainlyOnto(const SDL_Surface* destination, std::int64_t x, std::int64_t y, std::int64_t w,
                           std::int64_t h) const;

    /// Copies the current frame's bytes to (x, y) of destination, as Blit
    /// without clipping and update would draw it, and returns true; false,
    /// with nothing drawn, when the frame does not lie wholly inside the
    /// sheet. Only for a place inside an area that CopiesPlainlyOnto accepts.
    bool CopyCurrentFrame(SDL_Surface* destination, int x, int y) const;

private:
    /// Frees the frame table, then the surface, and leaves the sheet empty.
    void Release();

    std::unique_ptr<Uint8[]> rows;  ///< the surface's pixels when the sheet laid them out itself
};
