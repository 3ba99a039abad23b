// The parts of Tiled's XML layout the map tool's writers share.
#include "map/TiledXml.h"

#include "map/MapError.h"

namespace {

// Builds the frame of the XML files the tool writes and saves them with one space of indent a
// level. StartTilesetXml calls DeclareTiledXml itself, so a tileset document must not be declared
// again, while a map document needs that call before its root is appended. The nodes passed around
// are handles into the document, which must outlive them.
constexpr const char* kIndent = " ";

}  // namespace

void DeclareTiledXml(pugi::xml_document& document)
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
}

pugi::xml_node StartTilesetXml(pugi::xml_document& document, const char* name, const TilesetGeometry& geometry)
{
    DeclareTiledXml(document);
    pugi::xml_node tileset = document.append_child("tileset");
    tileset.append_attribute("version") = kTiledFormatVersion;
    tileset.append_attribute("tiledversion") = kTiledVersion;
    tileset.append_attribute("name") = name;
    tileset.append_attribute("tilewidth") = geometry.tileWidth;
    tileset.append_attribute("tileheight") = geometry.tileHeight;
    tileset.append_attribute("tilecount") = geometry.tileCount;
    tileset.append_attribute("columns") = geometry.columns;
    return tileset;
}

void SaveTiledXml(const pugi::xml_document& document, const std::string& file)
{
    if (!document.save_file(file.c_str(), kIndent, pugi::format_default, pugi::encoding_utf8)) {
        throw CMapError(file, "cannot be written");
    }
}

void AddTiledProperty(pugi::xml_node properties, const char* name, const std::string& value, const char* type)
{
    pugi::xml_node property = properties.append_child("property");
    property.append_attribute("name") = name;
    if (type) property.append_attribute("type") = type;
    // Exactly one of content and value attribute is written: ReadProperties in the XML reader
    // takes the content only when the attribute is missing.
    if (value.find('\n') != std::string::npos) {
        property.append_child(pugi::node_pcdata).set_value(value.c_str());
    } else {
        property.append_attribute("value") = value.c_str();
    }
}
