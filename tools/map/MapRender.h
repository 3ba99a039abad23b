// Drawing a whole map into a picture with the game's own tile drawing, for
// previews: the playfield's drawing with a window as large as the map.
#pragma once

#include <cstdint>
#include <string>

/// Pictures larger than this, or wider or taller than kMaxRenderSide, are
/// refused: the picture, the surface it is drawn on and the packed file are
/// all held at once.
constexpr std::int64_t kMaxRenderPixels = std::int64_t(1) << 25;
constexpr int kMaxRenderSide = 8192;

/// Draws every cell of mapFile with the tile sheet tileSheet, as the game's
/// tile map draws them, and writes the picture to pngFile. Starts SDL on
/// its dummy video driver, with no window. Throws CMapError when the sheet
/// or the map cannot be loaded, the picture would be too large, or the PNG
/// cannot be written.
void RenderMap(const std::string& tileSheet, const std::string& mapFile, const std::string& pngFile);
