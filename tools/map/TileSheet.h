// The game's tile sheet as the map tool sees it: the geometry a Tiled
// tileset must have to be that sheet, loaded by the game's image sheet.
#pragma once

#include <string>

#include "gfx/ImagePalette.h"

struct TileSheet
{
    std::string bitmap;  ///< the bitmap's path
    int tileWidth;       ///< pixels
    int tileHeight;      ///< pixels
    int columns;         ///< tiles in one row of the bitmap: the terrain class is tile / columns
    int tileCount;       ///< tiles the game draws whole from it
    int imageWidth;      ///< pixels
    int imageHeight;     ///< pixels
};

/// Loads bitmap into sheet as the screen builder loads the playfield's tile
/// sheet, and measures it. Throws CMapError when the game would not load it.
TileSheet LoadTileSheet(const std::string& bitmap, CImagePalette& sheet);
