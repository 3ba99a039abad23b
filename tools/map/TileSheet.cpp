// Loading the tile sheet with the game's layout and measuring it.
#include "map/TileSheet.h"

#include <algorithm>

#include "map/MapError.h"
#include "ui/ScreenBuilder.h"

TileSheet LoadTileSheet(const std::string& bitmap, CImagePalette& sheet)
{
    if (!sheet.Load(bitmap.c_str(), kFirstTile, kLastTile, kTilePixels, kTilePixels, false)) {
        throw CMapError(bitmap, "cannot be loaded as the game's tile sheet of " + std::to_string(kTilePixels) + " x " +
                                    std::to_string(kTilePixels) + " tiles");
    }
    TileSheet measured{bitmap, kTilePixels, kTilePixels, sheet.surface->w / kTilePixels, 0, sheet.surface->w,
                       sheet.surface->h};
    // The game keeps frames up to kLastTile whatever the bitmap holds, but
    // draws only those that lie in it.
    measured.tileCount = std::min(sheet.frameCount, measured.columns * (sheet.surface->h / kTilePixels));
    return measured;
}
