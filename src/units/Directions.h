// Direction codes: one per one-tile step; also a unit's facing and its
// sprite frame.
#pragma once

/// A step of one tile and the pixel advance along it.
struct DirectionStep
{
    int dx;    ///< column step
    int dy;    ///< row step
    float ax;  ///< advance vector, x (single precision)
    float ay;  ///< advance vector, y (single precision)
};

/// The eight steps, indexed by direction code.
extern const DirectionStep kDirections[8];

/// The code for "no step"; never part of a route.
constexpr int kNoStep = 8;

/// Size of a tile in pixels on the playfield.
constexpr int kTileSize = 32;
