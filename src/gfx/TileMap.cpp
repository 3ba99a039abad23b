// The tile map: the cell grid, its loading from the map file and its drawing.
#include "gfx/TileMap.h"

CTileMap::CTileMap()
    : scrollX(0), scrollY(0), viewColumns(0), viewRows(0), width(0), height(0), window(nullptr)
{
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
