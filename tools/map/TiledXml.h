// What every Tiled XML file the map tool writes shares: the format version,
// the declaration and indentation Tiled 1.8 gives its own files, and the
// custom property element.
#pragma once

#include <pugixml.hpp>

#include <string>

inline constexpr const char* kTiledFormatVersion = "1.8";
inline constexpr const char* kTiledVersion = "1.8.2";

/// Starts document with the declaration Tiled writes.
void DeclareTiledXml(pugi::xml_document& document);

/// The geometry of a tileset of one image.
struct TilesetGeometry
{
    int tileWidth;   ///< pixels
    int tileHeight;  ///< pixels
    int tileCount;   ///< tiles in the image
    int columns;     ///< tiles in one row of it
};

/// Starts document as a tileset file: the declaration and the <tileset>
/// element with Tiled's versions, name and geometry, which it returns.
pugi::xml_node StartTilesetXml(pugi::xml_document& document, const char* name, const TilesetGeometry& geometry);

/// Writes document as file in Tiled's layout. Throws CMapError when it cannot.
void SaveTiledXml(const pugi::xml_document& document, const std::string& file);

/// Appends a <property> to properties; type is Tiled's ("int"), or none for
/// a text. A text with line breaks stands as the element's content, as
/// Tiled writes it.
void AddTiledProperty(pugi::xml_node properties, const char* name, const std::string& value, const char* type = nullptr);
