// A Tiled map as its XML (.tmx) and JSON (.tmj) readers give it: what the
// game can use of it, in the same shape whichever format it came in. The
// readers keep what the game cannot hold too (chunks, flip bits, other
// tile sizes), so that the import can name it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// Custom properties of a map, a layer or a tile: name to value as text.
using TiledProperties = std::map<std::string, std::string>;

/// A tileset the map refers to, embedded or from its own file.
struct TiledTileset
{
    std::string file;          ///< the file it was read from (the map's, when embedded)
    std::string name;          ///< its name in Tiled
    std::uint32_t firstGid;    ///< the global tile id of its tile 0
    int tileWidth = 0;         ///< pixels
    int tileHeight = 0;        ///< pixels
    int columns = 0;           ///< tiles in one row of its image
    int tileCount = 0;         ///< tiles in its image
    int margin = 0;            ///< pixels around the tiles of the image
    int spacing = 0;           ///< pixels between them
};

/// The whole-number keys of a tileset, the same in XML and JSON.
struct TilesetKey
{
    const char* name;          ///< attribute or member name
    int TiledTileset::*field;  ///< where it goes; 0 when absent
};
inline constexpr TilesetKey kTilesetKeys[] = {
    {"tilewidth", &TiledTileset::tileWidth}, {"tileheight", &TiledTileset::tileHeight},
    {"columns", &TiledTileset::columns},     {"tilecount", &TiledTileset::tileCount},
    {"margin", &TiledTileset::margin},       {"spacing", &TiledTileset::spacing},
};

/// A tile layer, its gids decoded from whatever encoding it was stored in.
struct TiledLayer
{
    std::string name;                ///< as Tiled shows it
    int width = 0;                   ///< cells across
    int height = 0;                  ///< cells down
    bool chunked = false;            ///< stored in chunks (an infinite map); no gids then
    std::vector<std::uint32_t> gids; ///< width x height, row by row, flip bits and all
    TiledProperties properties;      ///< its custom properties
};

/// An object of an object layer, as the mission import uses it: a tile
/// object (gid not 0) or a rectangle. Positions are in pixels; a tile
/// object stands on its bottom-left corner, a rectangle on its top-left.
struct TiledObject
{
    int id = 0;                  ///< Tiled's object id
    std::string name;            ///< its name, "" when it has none
    std::string type;            ///< Tiled 1.8's "type", or 1.9's "class"
    std::uint32_t gid = 0;       ///< tile objects: the gid, flip bits and all; 0 otherwise
    bool shaped = false;         ///< an ellipse, point, polygon, polyline or text: not a rectangle
    double x = 0;                ///< pixels
    double y = 0;                ///< pixels
    double width = 0;            ///< pixels
    double height = 0;           ///< pixels
    TiledProperties properties;  ///< its custom properties
};

/// An object layer, in file order with the groups flattened.
struct TiledObjectLayer
{
    std::string name;                  ///< as Tiled shows it
    std::vector<TiledObject> objects;  ///< in file order
};

struct TiledMap
{
    std::string file;                  ///< the file it was read from
    int width = 0;                     ///< cells across
    int height = 0;                    ///< cells down
    int tileWidth = 0;                 ///< pixels of a cell across, which object positions count in
    int tileHeight = 0;                ///< and down
    bool infinite = false;             ///< Tiled's infinite map
    TiledProperties properties;        ///< the map's custom properties
    std::vector<TiledTileset> tilesets;///< by ascending firstGid, as Tiled lists them
    std::vector<TiledLayer> layers;    ///< tile layers in file order, groups flattened
    std::vector<TiledObjectLayer> objectLayers;  ///< object layers in file order, groups flattened

    /// width x height.
    std::size_t CellCount() const { return std::size_t(width) * std::size_t(height); }

    /// The tileset gid (without flip bits) belongs to: the last whose first
    /// gid is not above it; null when none is.
    const TiledTileset* TilesetOf(std::uint32_t gid) const;
};

/// Gids carry Tiled's flip and rotation flags in their top bits.
constexpr std::uint32_t kGidFlipBits = 0xF0000000u;

/// Tiled's names of the layer encodings and compressions.
struct LayerEncoding
{
    std::string encoding;     ///< "csv", "base64", or "" for XML tile elements
    std::string compression;  ///< "", "zlib", "gzip" or "zstd"
};

/// Reads a Tiled map by its extension: .tmx as XML, .tmj or .json as JSON;
/// external tilesets (.tsx, .tsj or .json) are read from beside it. Throws
/// CMapError for a file that cannot be read, is damaged or truncated, or
/// holds a layer that does not decode to its width x height tiles.
TiledMap ReadTiledMap(const std::string& file);
