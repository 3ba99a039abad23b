// Decoding the data of a tile layer in every encoding Tiled writes: CSV,
// and Base64 of little-endian 32-bit gids, plain or compressed with zlib,
// gzip or zstd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/TiledMap.h"

/// Where a layer's data stands and what it must hold.
struct LayerPlace
{
    std::string file;   ///< the map file
    std::string layer;  ///< the layer's name
    int width;          ///< the layer's cells across
    int height;         ///< and down
};

/// Decodes text, a layer's data in the given encoding, into exactly the
/// layer's width x height gids. Throws CMapError, naming the layer, for an
/// encoding or compression Tiled does not write, damaged or truncated data,
/// or data that holds more or fewer gids.
std::vector<std::uint32_t> DecodeLayerData(std::string_view text, const LayerEncoding& encoding,
                                           const LayerPlace& place);

/// "layer "name": what holds more (or fewer) than the layer's W x H tiles".
[[noreturn]] void FailTileCount(const LayerPlace& place, const std::string& what, bool more);

/// Throws CMapError with message, naming place's layer.
[[noreturn]] void FailLayer(const LayerPlace& place, const std::string& message);

/// Parses text as a whole decimal number that fits T; false otherwise.
template <typename T>
bool ParseWhole(std::string_view text, T& out);

/// Parses text as a finite decimal number (Tiled writes object positions
/// so); false otherwise.
bool ParseReal(std::string_view text, double& out);
