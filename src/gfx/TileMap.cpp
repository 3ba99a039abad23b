// The tile map: the cell grid, its loading from the map file and its drawing.
#include "gfx/TileMap.h"

#include <algorithm>
#include <fstream>
#include <new>

#include "defs/DataFiles.h"
#include "defs/KeyedText.h"
#include "ui/Window.h"

CTileMap::CTileMap()
    : scrollX(0), scrollY(0), viewColumns(0), viewRows(0), width(0), height(0), window(nullptr)
{
}

bool CTileMap::LoadMap(const char* fileName)
{
    NoteDataFile(fileName);
    std::ifstream in(fileName);
    if (!in) return false;
    in.ignore(titleLength + 1, '\n');
    // The grid's million integers of a large map are read from blocks of
    // the file rather than a character at a time from the stream.
    CIntegerReader numbers(in);
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    numbers.Next(columns);
    numbers.Next(rows);

    cells.reset();
    width = 0;
    height = 0;
    std::size_t count = 0;
    if (columns <= 0 || rows <= 0 ||
        __builtin_mul_overflow(std::size_t(columns), std::size_t(rows), &count) ||
        count > std::size_t(maxCells)) {
        return false;
    }
    cells.reset(new (std::nothrow) MapCell[count]);
    if (!cells) return false;
    width = columns;
    height = rows;

    // A file that ends early leaves the rest of the grid at tile 0: a failed
    // read stores nothing, and every later read fails too.
    for (std::size_t i = 0; i < count; ++i) {
        MapCell& cell = cells[i];
        cell = MapCell{0, 0, 0, 0, -1, 0};
        numbers.Next(cell.aux1);
        numbers.Next(cell.tile);
        numbers.Next(cell.aux3);
        numbers.Next(cell.aux4);
    }

    // The sheet holds one terrain class per row; the division truncates
    // toward zero, so tiles just below 0 fall in class 0. Without a loaded
    // sheet there are no rows.
    const std::int32_t tilesPerRow = surface ? surface->w / frameWidth : 0;
    for (std::size_t i = 0; i < count; ++i) {
        MapCell& cell = cells[i];
        cell.terrain = tilesPerRow > 0 ? cell.tile / tilesPerRow : noTerrain;
    }
    // A load that fails keeps the old scroll offset; it has no cells to show.
    scrollX = 0;
    scrollY = 0;
    return true;
}

void CTileMap::Draw()
{
    if (!MeasureView() || !cells) return;

    // Only the part of the view that lies on the map is visited; the rest
    // would be skipped cell by cell.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t(scrollX));
    const std::int64_t lastColumn = std::min<std::int64_t>(viewColumns, std::int64_t(width) - scrollX);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t(scrollY));
    const std::int64_t lastRow = std::min<std::int64_t>(viewRows, std::int64_t(height) - scrollY);
    const int ox = window->GetAbsX();
    const int oy = window->GetAbsY();
    SDL_Surface* target = window->target;
    // The view is asked once whether its tiles are plain byte copies; then
    // each tile is copied without the checks of a blit of its own. The
    // minimap alone is 1,600 tiles of 4 x 4 pixels, for which those checks
    // cost more than the copy.
    const bool plain = CopiesPlainlyOnto(target, ox + firstColumn * frameWidth, oy + firstRow * frameHeight,
                                         (lastColumn - firstColumn) * frameWidth, (lastRow - firstRow) * frameHeight);
    for (std::int64_t r = firstRow; r < lastRow; ++r) {
        const MapCell* cell = CellAt(int(scrollX + firstColumn), int(scrollY + r));
        for (std::int64_t c = firstColumn; c < lastColumn; ++c, ++cell) {
            // A tile outside the sheet is ignored by SetFrame, so the cell
            // repeats the frame drawn before it.
            SetFrame(cell->tile);
            const int x = int(ox + c * frameWidth);
            const int y = int(oy + r * frameHeight);
            if (!plain || !CopyCurrentFrame(target, x, y)) Blit(target, x, y, false, false);
        }
    }
}

bool CTileMap::MeasureView()
{
    if (!window || frameWidth <= 0 || frameHeight <= 0) return false;
    viewColumns = window->w / frameWidth;
    viewRows = window->h / frameHeight;
    return true;
}

void CTileMap::CentreView(int x, int y)
{
    if (!MeasureView()) return;
    // In 64 bits: a hostile map size cannot wrap the sums.
    const auto centred = [](std::int64_t cell, std::int32_t view, std::int32_t size) {
        const std::int64_t last = std::max<std::int64_t>(0, std::int64_t(size) - view);
        return std::int32_t(std::clamp<std::int64_t>(cell - view / 2, 0, last));
    };
    scrollX = centred(x, viewColumns, width);
    scrollY = centred(y, viewRows, height);
}

bool CTileMap::Contains(int x, int y) const
{
    return cells && x >= 0 && y >= 0 && x < width && y < height;
}

MapCell* CTileMap::CellAt(int x, int y)
{
    return Contains(x, y) ? &cells[std::size_t(y) * std::size_t(width) + std::size_t(x)] : nullptr;
}

const MapCell* CTileMap::CellAt(int x, int y) const
{
    return Contains(x, y) ? &cells[std::size_t(y) * std::size_t(width) + std::size_t(x)] : nullptr;
}
