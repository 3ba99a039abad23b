// Deterministic hashing and value noise that repeats every tile, so that
// any two tiles painted from the same noise meet without a seam.
#pragma once

#include <cstdint>

/// Size of a map tile in pixels; every noise here repeats with this period.
constexpr int kTilePixels = 32;

/// A well-mixed 32-bit hash of three values.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
/// Hash as a number in [0, 1).
float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
/// Smooth value noise in [0, 1) on a lattice of cell pixels (a divisor of
/// the tile size), repeating every tile.
float TileNoise(float x, float y, int cell, std::uint32_t seed);
/// Several octaves of TileNoise, coarse to fine, in [0, 1).
float TileFbm(float x, float y, std::uint32_t seed);
/// Per-pixel grain in [0, 1) that repeats every tile.
float TileGrain(int x, int y, std::uint32_t seed);

/// The jittered lattice site nearest to a pixel (one site per cell of cell
/// pixels, repeating every tile): the pixel's offset from it and its id.
struct Site
{
    float dx;          ///< pixel x minus site x
    float dy;          ///< pixel y minus site y
    float distance;    ///< length of (dx, dy)
    std::uint32_t id;  ///< hash of the site's cell, the same in every tile
};
Site NearestSite(float x, float y, int cell, std::uint32_t seed);
