// The export: the map file's cells as one CSV tile layer, the values the
// game keeps unused as layer properties, the title as a map property; the
// tileset with every tile's terrain class. Written with pugixml in the
// layout Tiled 1.8 gives its own files.
#include "map/TiledExport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "map/MapError.h"
#include "map/MapImport.h"
#include "map/TerrainBrush.h"
#include "map/TiledXml.h"
#include "map/UnitTileset.h"

namespace {

namespace fs = std::filesystem;

/// The first global tile id of the game's tileset.
constexpr int kFirstGid = 1;

void PutInt(std::string& out, std::int64_t value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

/// A file written beside its place under a name of its own and put in
/// place by Commit(). One that is never committed is removed again, so an
/// export that fails halfway leaves neither a new tileset without its map
/// nor a damaged file in place of an old one.
class CPendingFile
{
public:
    explicit CPendingFile(std::string file) : file(std::move(file)), written(this->file + ".part") {}
    ~CPendingFile()
    {
        // Never a folder: one that stood there made the writing fail.
        std::error_code ignored;
        if (!committed && !fs::is_directory(written, ignored)) fs::remove(written, ignored);
    }
    CPendingFile(const CPendingFile&) = delete;
    CPendingFile& operator=(const CPendingFile&) = delete;

    const std::string& File() const { return file; }
    void Save(const pugi::xml_document& document) const
    {
        try {
            SaveTiledXml(document, written);
        } catch (const CMapError&) {
            throw CMapError(file, "cannot be written");
        }
    }
    void Commit()
    {
        std::error_code error;
        fs::rename(written, file, error);
        if (error) throw CMapError(file, "cannot be written: " + error.message());
        committed = true;
    }

private:
    std::string file;        ///< where it goes
    std::string written;     ///< where it is written first
    bool committed = false;  ///< whether it is in place
};

/// Throws CMapError for a title that an XML file cannot hold: a control
/// character other than tab, even written as a character reference, makes
/// the file one that Tiled refuses to open.
void CheckTitle(const std::string& title, const std::string& mapFile)
{
    const auto control = std::find_if(title.begin(), title.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t';
    });
    if (control == title.end()) return;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", unsigned(static_cast<unsigned char>(*control)));
    throw CMapError(mapFile, "line 1: the title holds the control character " + std::string(code) + " at column " +
                                 std::to_string(control - title.begin() + 1) +
                                 ", which a Tiled map cannot hold; take it out of the title line");
}

/// The tileset: the sheet's geometry, its image, each tile's terrain and
/// the terrain brush. Everything a Tiled tileset of the game's sheet
/// carries is added here.
void WriteTileset(const TileSheet& sheet, const std::vector<std::string>& names, const CPendingFile& tsx)
{
    pugi::xml_document document;
    pugi::xml_node tileset = StartTilesetXml(
        document, kTilesetName, TilesetGeometry{sheet.tileWidth, sheet.tileHeight, sheet.tileCount, sheet.columns});
    pugi::xml_node image = tileset.append_child("image");
    const fs::path folder = fs::absolute(tsx.File()).parent_path();
    image.append_attribute("source") = fs::relative(fs::absolute(sheet.bitmap), folder).generic_string().c_str();
    image.append_attribute("width") = sheet.imageWidth;
    image.append_attribute("height") = sheet.imageHeight;
    for (int tile = 0; tile < sheet.tileCount; ++tile) {
        const int terrain = tile / sheet.columns;
        pugi::xml_node entry = tileset.append_child("tile");
        entry.append_attribute("id") = tile;
        pugi::xml_node properties = entry.append_child("properties");
        AddTiledProperty(properties, kTerrainProperty, std::to_string(terrain), "int");
        if (std::size_t(terrain) < names.size() && !names[std::size_t(terrain)].empty()) {
            AddTiledProperty(properties, kTerrainNameProperty, names[std::size_t(terrain)]);
        }
    }
    AddTerrainBrush(tileset, sheet, names);
    tsx.Save(document);
}

/// An object layer as Tiled writes it: tile objects with their gid, every
/// object with its size, and custom properties where there are any.
void WriteObjectLayer(pugi::xml_node root, const TiledObjectLayer& layer, int id)
{
    pugi::xml_node group = root.append_child("objectgroup");
    group.append_attribute("id") = id;
    group.append_attribute("name") = layer.name.c_str();
    for (const TiledObject& object : layer.objects) {
        pugi::xml_node node = group.append_child("object");
        node.append_attribute("id") = object.id;
        if (!object.name.empty()) node.append_attribute("name") = object.name.c_str();
        if (!object.type.empty()) node.append_attribute("type") = object.type.c_str();
        if (object.gid != 0) node.append_attribute("gid") = object.gid;
        node.append_attribute("x") = object.x;
        node.append_attribute("y") = object.y;
        node.append_attribute("width") = object.width;
        node.append_attribute("height") = object.height;
        if (object.properties.empty()) continue;
        pugi::xml_node properties = node.append_child("properties");
        for (const auto& [name, value] : object.properties) AddTiledProperty(properties, name.c_str(), value);
    }
}

}  // namespace

std::uint32_t UnitFirstGid(const TileSheet& sheet)
{
    return std::uint32_t(kFirstGid + sheet.tileCount);
}

std::string TilesetFileOf(const std::string& tmxFile)
{
    return fs::path(tmxFile).replace_extension(".tsx").string();
}

void ExportTiledMap(const GameMap& map, const std::string& mapFile, const TileSheet& sheet,
                    const std::vector<std::string>& names, const std::string& tmxFile, const TiledMission* mission)
{
    const auto outside = std::find_if(map.cells.begin(), map.cells.end(), [&sheet](const MapCell& cell) {
        return cell.tile < 0 || cell.tile >= sheet.tileCount;
    });
    if (outside != map.cells.end()) {
        const std::size_t index = std::size_t(outside - map.cells.begin());
        throw CMapError(mapFile, "cell (" + std::to_string(index % std::size_t(map.width)) + ", " +
                                     std::to_string(index / std::size_t(map.width)) + "): tile " +
                                     std::to_string(outside->tile) + " lies outside the tile sheet (tiles 0 to " +
                                     std::to_string(sheet.tileCount - 1) + "), which Tiled cannot show");
    }
    CheckTitle(map.title, mapFile);
    const std::string tsxFile = TilesetFileOf(tmxFile);
    CPendingFile tsx(tsxFile);
    CPendingFile tmx(tmxFile);
    WriteTileset(sheet, names, tsx);

    pugi::xml_document document;
    DeclareTiledXml(document);
    pugi::xml_node root = document.append_child("map");
    root.append_attribute("version") = kTiledFormatVersion;
    root.append_attribute("tiledversion") = kTiledVersion;
    root.append_attribute("orientation") = "orthogonal";
    root.append_attribute("renderorder") = "right-down";
    root.append_attribute("width") = map.width;
    root.append_attribute("height") = map.height;
    root.append_attribute("tilewidth") = sheet.tileWidth;
    root.append_attribute("tileheight") = sheet.tileHeight;
    root.append_attribute("infinite") = 0;
    const std::size_t objectLayers = mission ? mission->objectLayers.size() : 0;
    std::size_t objects = 0;
    for (std::size_t i = 0; i < objectLayers; ++i) objects += mission->objectLayers[i].objects.size();
    root.append_attribute("nextlayerid") = 2 + objectLayers;
    root.append_attribute("nextobjectid") = 1 + objects;
    pugi::xml_node mapProperties = root.append_child("properties");
    if (mission) {
        for (const auto& [name, value] : mission->properties) AddTiledProperty(mapProperties, name.c_str(), value);
    } else {
        AddTiledProperty(mapProperties, kTitleProperty, map.title);
    }
    pugi::xml_node tileset = root.append_child("tileset");
    tileset.append_attribute("firstgid") = kFirstGid;
    tileset.append_attribute("source") = fs::path(tsxFile).filename().string().c_str();
    if (mission) {
        pugi::xml_node units = root.append_child("tileset");
        units.append_attribute("firstgid") = UnitFirstGid(sheet);
        units.append_attribute("source") = fs::path(UnitTilesetFileOf(tmxFile)).filename().string().c_str();
    }

    pugi::xml_node layer = root.append_child("layer");
    layer.append_attribute("id") = 1;
    layer.append_attribute("name") = kTileLayerName;
    layer.append_attribute("width") = map.width;
    layer.append_attribute("height") = map.height;
    pugi::xml_node properties;
    for (const AuxProperty& aux : kAuxProperties) {
        if (std::none_of(map.cells.begin(), map.cells.end(), [&aux](const MapCell& cell) { return cell.*aux.field != 0; })) {
            continue;
        }
        std::string values;
        values.reserve(map.cells.size() * 2);
        for (const MapCell& cell : map.cells) {
            if (!values.empty()) values += ',';
            PutInt(values, cell.*aux.field);
        }
        if (!properties) properties = layer.append_child("properties");
        AddTiledProperty(properties, aux.name, values);
    }
    // Tiled's CSV layout: one map row a line, each but the last ending in a comma.
    std::string csv = "\n";
    csv.reserve(map.cells.size() * 5);
    for (std::size_t i = 0; i < map.cells.size(); ++i) {
        PutInt(csv, std::int64_t(map.cells[i].tile) + kFirstGid);
        if (i + 1 < map.cells.size()) csv += ',';
        if ((i + 1) % std::size_t(map.width) == 0) csv += '\n';
    }
    pugi::xml_node data = layer.append_child("data");
    data.append_attribute("encoding") = "csv";
    data.append_child(pugi::node_pcdata).set_value(csv.c_str());
    for (std::size_t i = 0; i < objectLayers; ++i) WriteObjectLayer(root, mission->objectLayers[i], int(2 + i));
    tmx.Save(document);
    tsx.Commit();
    tmx.Commit();
}
