// The map grid with its tile sheet: cells read from the map file, drawn
// into one window from a scroll offset counted in cells.
#pragma once

#include <cstdint>
#include <ios>
#include <memory>

#include "gfx/ImagePalette.h"

class CWindow;

/// One cell of the grid.
struct MapCell
{
    std::int32_t aux1;      ///< first value of the record; not interpreted
    std::int32_t tile;      ///< frame of the tile sheet drawn for the cell
    std::int32_t aux3;      ///< third value; not interpreted
    std::int32_t aux4;      ///< fourth value; not interpreted
    std::int32_t occupant;  ///< unit index standing here, -1 when empty
    std::int32_t terrain;   ///< terrain class: tile / tiles per sheet row
};

class CTileMap : public CImagePalette
{
public:
    /// The terrain class of every cell when no sheet was loaded before the
    /// map; no unit type can enter it.
    static constexpr std::int32_t noTerrain = -1;
    /// Grids of more cells are refused like a failed allocation.
    static constexpr std::int64_t maxCells = std::int64_t(1) << 22;
    /// The map file's first line is a title of at most this many
    /// characters, read and discarded with its line end.
    static constexpr std::streamsize titleLength = 1023;

    CTileMap();

    /// Reads the map file into the grid; the tile sheet must be loaded first.
    /// Cells past the end of a short file hold tile 0. False, and no cells,
    /// when the file can't be opened or its size is not a grid that can be held.
    bool LoadMap(const char* fileName);

    /// Draws the whole tiles that fit into window, from the scroll offset.
    void Draw();

    /// Works out viewColumns and viewRows from the window's size; false,
    /// and the view left as it was, without a window or a tile size.
    bool MeasureView();

    /// Scrolls so that the view centres on cell (x, y), kept inside the map
    /// as the arrow keys keep it: a view wider than the map stays at 0.
    void CentreView(int x, int y);

    /// True when (x, y) names a cell of the grid.
    bool Contains(int x, int y) const;

    /// The cell at (x, y), or null outside the grid.
    MapCell* CellAt(int x, int y);
    const MapCell* CellAt(int x, int y) const;

    std::int32_t scrollX;      ///< map column at the window's left edge
    std::int32_t scrollY;      ///< map row at the window's top edge
    std::int32_t viewColumns;  ///< whole tiles across the window
    std::int32_t viewRows;     ///< whole tiles down the window
    std::int32_t width;        ///< map width in cells
    std::int32_t height;       ///< map height in cells
    CWindow* window;           ///< the window the map draws into; not owned
    std::unique_ptr<MapCell[]> cells;  ///< width x height cells, row by row
};
