// What the XML and JSON readers of Tiled files share: reading a file,
// checking a grid's size, placing a tileset and telling the formats apart.
#pragma once

#include <string>
#include <utility>

#include "map/LayerData.h"
#include "map/TiledMap.h"

/// Layer groups nested deeper than this are refused rather than walked.
constexpr int kMaxGroupDepth = 100;

/// What makes an object a shape other than a rectangle: an element in XML,
/// a member in JSON, under the same names.
inline constexpr const char* kObjectShapes[] = {"ellipse", "point", "polygon", "polyline", "text"};

/// The whole file as bytes. Throws CMapError when it cannot be read.
std::string ReadWholeFile(const std::string& file);

/// The line of offset in text, 1-based.
int LineOfOffset(const std::string& text, std::size_t offset);

/// Throws CMapError for a grid (what: "the map", "layer "x"") of no cells
/// or of more cells than the game holds.
void CheckGridSize(const std::string& file, const std::string& what, int width, int height);

/// A tileset's firstgid, which Tiled counts from 1. Throws CMapError below.
std::uint32_t FirstGid(const std::string& file, std::int64_t firstGid);

/// Throws CMapError for layer groups nested deeper than kMaxGroupDepth.
void CheckGroupDepth(const std::string& file, int depth);

/// Adds layer to map; unless it is stored in chunks, its size is checked
/// first and its gids are decode(place) of its place.
template <typename Decode>
void AddTileLayer(TiledMap& map, const std::string& file, TiledLayer layer, const Decode& decode)
{
    if (!layer.chunked) {
        CheckGridSize(file, "layer \"" + layer.name + "\"", layer.width, layer.height);
        layer.gids = decode(LayerPlace{file, layer.name, layer.width, layer.height});
    }
    map.layers.push_back(std::move(layer));
}

/// Fills in the columns and tile count that an older tileset leaves out,
/// from its image's size.
void CompleteTileset(TiledTileset& tileset, int imageWidth, int imageHeight);

/// The path of a file that file names by source, relative to file's folder.
std::string BesideFile(const std::string& file, const std::string& source);

/// True when file's name ends in extension (given in lower case), in
/// whatever case the name writes it: Tiled opens MAP.TMX as it opens map.tmx.
bool HasExtension(const std::string& file, const std::string& extension);

/// True for a name ending in .tmx or .tsx (XML); false for .tmj, .tsj or
/// .json (JSON). Throws CMapError for any other name.
bool IsXmlFile(const std::string& file);

/// The XML and JSON readers of maps and tilesets.
TiledMap ReadTmx(const std::string& file);
TiledMap ReadTiledJson(const std::string& file);
TiledTileset ReadTsx(const std::string& file);
TiledTileset ReadTilesetJson(const std::string& file);

/// The tileset named by an external reference: read by its extension.
TiledTileset ReadExternalTileset(const std::string& file);
