// Reading Tiled's JSON formats, .tmj maps and .tsj tilesets, with
// nlohmann-json.
#include <nlohmann/json.hpp>

#include "map/LayerData.h"
#include "map/MapError.h"
#include "map/TiledFile.h"

namespace {

using Json = nlohmann::json;

// Parses the whole file and hands back its root object, turning both kinds of parser exception
// into a CMapError that names the file.
Json Load(const std::string& file)
{
    const std::string text = ReadWholeFile(file);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // The parser counts bytes from 1 and gives 0 when it has no position, while text offsets
        // start at 0. Byte 5 becomes offset 4, and 0 stays 0 instead of wrapping round to a huge
        // offset.
        throw CMapError(file, "is damaged or truncated JSON", LineOfOffset(text, error.byte ? error.byte - 1 : 0));
    } catch (const Json::out_of_range&) {
        // A number beyond a double's range, which the parser throws apart
        // from its syntax errors and without their place.
        throw CMapError(file, "is damaged JSON: it holds a number too large to read");
    }
    // find() on a JSON value that is not an object finds nothing, so without this check a file
    // holding [] would be read as if its members were merely absent.
    if (!json.is_object()) throw CMapError(file, "is not a Tiled file: it holds no JSON object");
    return json;
}

/// An integer member; fallback when it is absent, an error when it is not
/// a whole number that fits.
std::int64_t Int(const std::string& file, const Json& object, const char* key, std::int64_t fallback)
{
    const auto member = object.find(key);
    if (member == object.end()) return fallback;
    // The parser stores non-negative whole numbers as unsigned, so 9223372036854775808 counts as
    // an integer but would turn negative in the int64 conversion below. A value written 3.0 is
    // stored as a double and is refused too.
    if (!member->is_number_integer() || (member->is_number_unsigned() && member->get<std::uint64_t>() > INT64_MAX)) {
        throw CMapError(file, std::string("\"") + key + "\" is " + member->dump() + ", not a whole number");
    }
    return member->get<std::int64_t>();
}

// Goes through Int, so the same fallback and whole-number rule apply, then refuses what an int
// cannot hold: 2147483648 fails here instead of being narrowed to a negative size.
int SmallInt(const std::string& file, const Json& object, const char* key, int fallback)
{
    const std::int64_t value = Int(file, object, key, fallback);
    if (value < INT32_MIN || value > INT32_MAX) {
        throw CMapError(file, std::string("\"") + key + "\" is " + std::to_string(value) + ", out of range");
    }
    return int(value);
}

// An absent member and one that is not a string both give an empty string, so callers cannot tell
// the two apart, and a wrong type is not an error here as it is in Int.
std::string Text(const Json& object, const char* key)
{
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : "";
}

// Values that are not strings are kept as their JSON text: true becomes "true" and 5 becomes "5".
// Entries without a value are passed over, and an owner without a property list gives an empty
// result.
TiledProperties ReadProperties(const Json& owner)
{
    TiledProperties properties;
    const auto list = owner.find("properties");
    if (list == owner.end() || !list->is_array()) return properties;
    for (const Json& property : *list) {
        if (!property.is_object()) continue;
        const auto value = property.find("value");
        if (value == property.end()) continue;
        properties[Text(property, "name")] = value->is_string() ? value->get<std::string>() : value->dump();
    }
    return properties;
}

// Serves both a tileset embedded in a map and the root of a tileset file. firstGid is left to the
// map, since it depends on the map that uses the tileset.
TiledTileset ReadTilesetObject(const std::string& file, const Json& object)
{
    TiledTileset tileset;
    tileset.file = file;
    tileset.name = Text(object, "name");
    // Each entry pairs a JSON key with a pointer to the integer field it fills, so a further
    // integer key needs only a table entry. Absent keys give 0.
    for (const TilesetKey& key : kTilesetKeys) tileset.*key.field = SmallInt(file, object, key.name, 0);
    CompleteTileset(tileset, SmallInt(file, object, "imagewidth", 0), SmallInt(file, object, "imageheight", 0));
    return tileset;
}

/// The data of a layer: an array of gids, or Base64 text.
std::vector<std::uint32_t> ReadLayerData(const Json& layer, const LayerPlace& place)
{
    const auto data = layer.find("data");
    if (data == layer.end()) FailLayer(place, "it has no \"data\"");
    // An array of gids comes without an encoding, so absence means csv. An encoding that is
    // present but not a string becomes empty, which DecodeLayerData refuses for text data.
    const LayerEncoding encoding{layer.contains("encoding") ? Text(layer, "encoding") : "csv", Text(layer, "compression")};
    if (data->is_string()) {
        if (encoding.encoding == "csv") FailLayer(place, "its \"data\" is text, but its encoding is not base64");
        return DecodeLayerData(data->get_ref<const std::string&>(), encoding, place);
    }
    if (!data->is_array()) FailLayer(place, "its \"data\" is neither an array of tile ids nor Base64 text");
    const std::size_t count = std::size_t(place.width) * std::size_t(place.height);
    // The length is compared before any element is looked at, so an array of the wrong size is
    // reported as such and the loop below fills exactly one gid per cell.
    if (data->size() != count) FailTileCount(place, "its \"data\" holds", data->size() > count);
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    for (const Json& gid : *data) {
        // Only non-negative whole numbers are stored as unsigned, so this refuses -1, 1.5 and
        // strings alike. The full 32-bit range is let through because Tiled keeps its flip flags
        // in a gid's highest bits.
        if (!gid.is_number_unsigned() || gid.get<std::uint64_t>() > UINT32_MAX) {
            FailLayer(place, "its \"data\" holds " + gid.dump() + ", which is not a tile id");
        }
        gids.push_back(gid.get<std::uint32_t>());
    }
    return gids;
}

/// A number member (object positions may be fractions); 0 when absent.
double Real(const std::string& file, const Json& object, const char* key)
{
    const auto member = object.find(key);
    if (member == object.end()) return 0;
    if (!member->is_number()) throw CMapError(file, std::string("\"") + key + "\" is " + member->dump() + ", not a number");
    return member->get<double>();
}

// A group without an object array still gives a layer, with its name and no objects.
TiledObjectLayer ReadObjectLayer(const std::string& file, const Json& group)
{
    TiledObjectLayer layer;
    layer.name = Text(group, "name");
    const auto objects = group.find("objects");
    if (objects == group.end() || !objects->is_array()) return layer;
    for (const Json& node : *objects) {
        if (!node.is_object()) continue;
        TiledObject object;
        object.id = SmallInt(file, node, "id", 0);
        object.name = Text(node, "name");
        // Tiled 1.9 renamed an object's type to its class.
        object.type = Text(node, "type").empty() ? Text(node, "class") : Text(node, "type");
        // Read as 64 bits and not with SmallInt, because a flipped tile's gid passes the int
        // range: tile 5 with the top bit set is 2147483653. Absent gives 0, which stands for no
        // tile.
        const std::int64_t gid = Int(file, node, "gid", 0);
        if (gid < 0 || gid > std::int64_t(UINT32_MAX)) {
            throw CMapError(file, "object " + std::to_string(object.id) + " of layer \"" + layer.name + "\" has gid " +
                                      std::to_string(gid) + ", which is not a tile id");
        }
        object.gid = std::uint32_t(gid);
        // One shape key is enough to mark the object, whatever its value, except an explicit
        // false: "ellipse": false leaves it unmarked.
        for (const char* shape : kObjectShapes) {
            const auto member = node.find(shape);
            // Tiled writes "ellipse": true and "point": true, or the points of a polygon.
            object.shaped = object.shaped || (member != node.end() && !(member->is_boolean() && !member->get<bool>()));
        }
        object.x = Real(file, node, "x");
        object.y = Real(file, node, "y");
        object.width = Real(file, node, "width");
        object.height = Real(file, node, "height");
        object.properties = ReadProperties(node);
        layer.objects.push_back(std::move(object));
    }
    return layer;
}

// Walks the layers in file order and flattens groups: their tile and object layers go straight
// into map, and nothing of the group itself is kept. The depth grows by one per nested group and
// is checked before that group's layers are read.
void ReadLayers(const std::string& file, const Json& parent, TiledMap& map, int depth = 0)
{
    CheckGroupDepth(file, depth);
    const auto layers = parent.find("layers");
    if (layers == parent.end() || !layers->is_array()) return;
    for (const Json& node : *layers) {
        if (!node.is_object()) continue;
        const std::string kind = Text(node, "type");
        if (kind == "group") {
            ReadLayers(file, node, map, depth + 1);
            continue;
        }
        if (kind == "objectgroup") {
            map.objectLayers.push_back(ReadObjectLayer(file, node));
            continue;
        }
        // Other kinds, such as image layers, are skipped without an error.
        if (kind != "tilelayer") continue;
        TiledLayer layer;
        layer.name = Text(node, "name");
        layer.width = SmallInt(file, node, "width", map.width);
        layer.height = SmallInt(file, node, "height", map.height);
        layer.properties = ReadProperties(node);
        layer.chunked = node.contains("chunks");
        // The data is handed over as a callback, which reads it for the place AddTileLayer passes
        // in. It refers to node inside the parsed document, so it must not be kept after that
        // document is gone.
        AddTileLayer(map, file, std::move(layer), [&node](const LayerPlace& place) { return ReadLayerData(node, place); });
    }
}

}  // namespace

TiledTileset ReadTilesetJson(const std::string& file)
{
    return ReadTilesetObject(file, Load(file));
}

// The order matters: the map's size is read and checked before the layers, because a layer without
// its own width or height takes the map's.
TiledMap ReadTiledJson(const std::string& file)
{
    const Json root = Load(file);
    if (Text(root, "type") != "map") throw CMapError(file, "is not a Tiled map: its \"type\" is not \"map\"");
    TiledMap map;
    map.file = file;
    map.width = SmallInt(file, root, "width", 0);
    map.height = SmallInt(file, root, "height", 0);
    map.tileWidth = SmallInt(file, root, "tilewidth", 0);
    map.tileHeight = SmallInt(file, root, "tileheight", 0);
    const auto infinite = root.find("infinite");
    // Anything but a JSON true, including an absent member, makes the map finite, so its size goes
    // through CheckGridSize.
    map.infinite = infinite != root.end() && infinite->is_boolean() && infinite->get<bool>();
    map.properties = ReadProperties(root);
    if (!map.infinite) CheckGridSize(file, "the map", map.width, map.height);
    const auto tilesets = root.find("tilesets");
    if (tilesets != root.end() && tilesets->is_array()) {
        for (const Json& node : *tilesets) {
            if (!node.is_object()) continue;
            const std::string source = Text(node, "source");
            // A tileset with a source lives in a file of its own, whose path is taken relative to
            // the map file; one without is read from this node.
            TiledTileset tileset =
                source.empty() ? ReadTilesetObject(file, node) : ReadExternalTileset(BesideFile(file, source));
            // Set after either way of reading, since the first gid stands in the map's own entry
            // even when the tileset is external.
            tileset.firstGid = FirstGid(file, Int(file, node, "firstgid", 1));
            map.tilesets.push_back(std::move(tileset));
        }
    }
    ReadLayers(file, root, map);
    return map;
}
