// Drawing a whole map into a picture with the game's own tile drawing, for
// previews: the playfield's drawing, a block of cells at a time, each cell
// shrunk to the size the picture is drawn at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// Without a cell size asked for, the cells keep the tile sheet's size if
/// the picture then stays within this many pixels a side, and are shrunk
/// until it does otherwise (to 1 pixel at the least).
constexpr int kMaxRenderSide = 8192;
/// A picture of more pixels than this (8192 x 8192) is refused: it, and
/// the PNG it is packed into, are held whole.
constexpr std::int64_t kMaxRenderPixels = std::int64_t(kMaxRenderSide) * kMaxRenderSide;
/// The cell sizes that can be asked for, in pixels a side.
constexpr int kMinRenderCell = 1;
constexpr int kMaxRenderCell = 32;

/// Draws every cell of mapFile with the tile sheet tileSheet, as the game's
/// tile map draws them, each cellSize x cellSize pixels (the default above
/// when not given), and writes the picture to pngFile. Starts SDL on its dummy video driver, with no
/// window. Throws CMapError when the sheet or the map cannot be loaded, the
/// picture would be too large, or the PNG cannot be written.
void RenderMap(const std::string& tileSheet, const std::string& mapFile, const std::string& pngFile,
               std::optional<int> cellSize = std::nullopt);
