// The maps datagen draws, one letter per cell:
//   . grass   , meadow   = road    B bridge   P plaza   s sand
//   T forest  h hills    m mud     # rock     ~ shallow water
//   W deep water         r reef
// The default map is data/map.gem; the others are the starting points of
// the maps under data/maps, which are kept as Tiled maps from then on.
#pragma once

#include <span>

/// A map drawn as text.
struct MapDrawing
{
    const char* name;          ///< what datagen --map calls it
    const char* title;         ///< the map file's title line
    int width;                 ///< cells across
    int height;                ///< cells down
    const char* const* rows;   ///< height rows of width letters
};

/// Every drawing, the default map first.
std::span<const MapDrawing> MapDrawings();
/// The drawing called name, or null.
const MapDrawing* FindMapDrawing(const char* name);
