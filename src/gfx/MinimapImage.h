// The whole map as one picture that fits a panel, made once at start-up
// from the mini tiles, and the mapping between its pixels and the cells.
#pragma once

#include <SDL.h>

#include <cstdint>

class CImagePalette;
class CTileMap;

class CMinimapImage
{
public:
    CMinimapImage() = default;
    ~CMinimapImage();
    CMinimapImage(const CMinimapImage&) = delete;
    CMinimapImage& operator=(const CMinimapImage&) = delete;

    /// Draws the cells of map whole into a new picture that fits panelWidth
    /// x panelHeight, centred in it, with the tiles of sheet: each cell at
    /// the largest whole number of pixels that fits, or, when a cell gets
    /// less than one pixel, each pixel the mean colour of the cells it
    /// covers. A tile outside the sheet repeats the cell before it, as a map
    /// draws it. False, and no picture, without cells, tiles or room, or
    /// for a picture of more than 4,194,304 pixels.
    bool Build(const CTileMap& map, CImagePalette& sheet, int panelWidth, int panelHeight);

    /// Draws the picture with the panel's corner at (x, y).
    void Blit(SDL_Surface* target, int x, int y) const;

    /// The panel pixel where map column (row) starts; one past the last
    /// cell gives the picture's far edge.
    int PixelX(std::int64_t column) const;
    int PixelY(std::int64_t row) const;
    /// The cell under panel pixel x (y), the nearest edge cell off the picture.
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    /// True when panel pixel (x, y) lies on the picture.
    bool Covers(int x, int y) const;

    SDL_Surface* surface = nullptr;  ///< the picture; null until built
    int left = 0;                    ///< picture's left edge in the panel
    int top = 0;                     ///< picture's top edge in the panel
    int width = 0;                   ///< picture width, pixels
    int height = 0;                  ///< picture height, pixels
    int columns = 0;                 ///< map width in cells
    int rows = 0;                    ///< map height in cells

private:
    /// Frees the picture and empties the mapping; false, for a failed build.
    bool Release();
};
