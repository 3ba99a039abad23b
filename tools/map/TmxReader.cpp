// Reading Tiled's XML formats, .tmx maps and .tsx tilesets, with pugixml.
#include <pugixml.hpp>

#include "map/LayerData.h"
#include "map/MapError.h"
#include "map/TiledFile.h"

namespace {

/// Parses file into document; its root element must be root.
void Load(pugi::xml_document& document, const std::string& file, const char* root)
{
    // Kept past the parse, since a failure's byte offset is turned into a line number by counting
    // the breaks in this same text.
    const std::string text = ReadWholeFile(file);
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        throw CMapError(file, std::string("is damaged or truncated XML: ") + result.description(),
                        LineOfOffset(text, std::size_t(result.offset)));
    }
    // Well-formed XML of another kind stops here, so the callers can take the root element without
    // testing it.
    if (!document.child(root)) throw CMapError(file, std::string("is not a Tiled file: it has no <") + root + "> element");
}

/// An integer attribute; fallback when it is absent, an error when it is
/// not a whole number.
int IntAttribute(const std::string& file, const pugi::xml_node& node, const char* name, int fallback)
{
    // pugixml gives a null attribute for a missing name and for a null node alike, so a tileset
    // without an image element gets the fallback for its image's width and height.
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    int value = 0;
    if (!ParseWhole(attribute.value(), value)) {
        throw CMapError(file, std::string("attribute ") + name + " of <" + node.name() + "> is \"" + attribute.value() +
                                  "\", not a whole number");
    }
    return value;
}

// Collects the owner's properties by name. An owner without a properties element gives an empty
// map, since a null node has no children to iterate, and a name that occurs twice keeps its last
// value.
TiledProperties ReadProperties(const pugi::xml_node& owner)
{
    TiledProperties properties;
    for (const pugi::xml_node property : owner.child("properties").children("property")) {
        // A text with line breaks stands as the element's content.
        const pugi::xml_attribute value = property.attribute("value");
        properties[property.attribute("name").value()] = value ? value.value() : property.child_value();
    }
    return properties;
}

// Reads the whole-number keys through the kTilesetKeys table, with 0 for an absent one, then has
// CompleteTileset work out the columns and tile count from the image's size where they are not
// above 0. It serves both a tileset embedded in a map and the root of a tileset file.
TiledTileset ReadTilesetElement(const std::string& file, const pugi::xml_node& node)
{
    TiledTileset tileset;
    tileset.file = file;
    tileset.name = node.attribute("name").value();
    for (const TilesetKey& key : kTilesetKeys) tileset.*key.field = IntAttribute(file, node, key.name, 0);
    const pugi::xml_node image = node.child("image");
    CompleteTileset(tileset, IntAttribute(file, image, "width", 0), IntAttribute(file, image, "height", 0));
    return tileset;
}

/// The data of a layer: CSV or Base64 text, or one <tile> element a gid.
std::vector<std::uint32_t> ReadLayerData(const pugi::xml_node& data, const LayerPlace& place)
{
    const LayerEncoding encoding{data.attribute("encoding").value(), data.attribute("compression").value()};
    if (!encoding.encoding.empty()) return DecodeLayerData(data.child_value(), encoding, place);
    const std::size_t count = std::size_t(place.width) * std::size_t(place.height);
    std::vector<std::uint32_t> gids;
    gids.reserve(count);
    for (const pugi::xml_node tile : data.children("tile")) {
        // Tested before the push, so a 2 x 2 layer fails at its fifth tile element instead of
        // collecting however many the file holds.
        if (gids.size() == count) FailTileCount(place, "the <tile> elements hold", true);
        std::uint32_t gid = 0;
        const pugi::xml_attribute attribute = tile.attribute("gid");
        // A tile element without a gid is an empty cell and is stored as 0; leaving it out would
        // shift the cells after it.
        if (attribute && !ParseWhole(attribute.value(), gid)) {
            FailLayer(place, std::string("a <tile> element holds gid \"") + attribute.value() + "\", which is not a tile id");
        }
        gids.push_back(gid);
    }
    if (gids.size() != count) FailTileCount(place, "the <tile> elements hold", false);
    return gids;
}

/// A real attribute (object positions may be fractions); 0 when absent.
double RealAttribute(const std::string& file, const pugi::xml_node& node, const char* name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return 0;
    double value = 0;
    if (!ParseReal(attribute.value(), value)) {
        throw CMapError(file, std::string("attribute ") + name + " of <" + node.name() + "> is \"" + attribute.value() +
                                  "\", not a number");
    }
    return value;
}

// Reads the objects in file order. The id comes first so that the message for a bad gid can name
// its object, and an object without a gid keeps 0, which marks it as no tile object.
TiledObjectLayer ReadObjectLayer(const std::string& file, const pugi::xml_node& group)
{
    TiledObjectLayer layer;
    layer.name = group.attribute("name").value();
    for (const pugi::xml_node node : group.children("object")) {
        TiledObject object;
        object.id = IntAttribute(file, node, "id", 0);
        object.name = node.attribute("name").value();
        // Tiled 1.9 renamed an object's type to its class.
        const std::string type = node.attribute("type").value();
        object.type = type.empty() ? node.attribute("class").value() : type;
        const pugi::xml_attribute gid = node.attribute("gid");
        if (gid && !ParseWhole(gid.value(), object.gid)) {
            throw CMapError(file, "object " + std::to_string(object.id) + " of layer \"" + layer.name + "\" has gid \"" +
                                      gid.value() + "\", which is not a tile id");
        }
        // A shape stands as a child element of its object, so one match is enough; a plain
        // rectangle has none of them.
        for (const char* shape : kObjectShapes) object.shaped = object.shaped || bool(node.child(shape));
        object.x = RealAttribute(file, node, "x");
        object.y = RealAttribute(file, node, "y");
        object.width = RealAttribute(file, node, "width");
        object.height = RealAttribute(file, node, "height");
        object.properties = ReadProperties(node);
        layer.objects.push_back(std::move(object));
    }
    return layer;
}

// Walks the parent's children in file order and recurses into groups with the same map, which is
// what flattens them. The map's width and height must be set beforehand, as they stand in for
// those a layer leaves out. Elements of other kinds are passed over.
void ReadLayers(const std::string& file, const pugi::xml_node& parent, TiledMap& map, int depth = 0)
{
    // The map element is depth 0, so 100 nested groups pass and the 101st is refused before its
    // children are walked, which bounds the recursion.
    CheckGroupDepth(file, depth);
    for (const pugi::xml_node node : parent.children()) {
        const std::string kind = node.name();
        if (kind == "group") {
            ReadLayers(file, node, map, depth + 1);
            continue;
        }
        if (kind == "objectgroup") {
            map.objectLayers.push_back(ReadObjectLayer(file, node));
            continue;
        }
        if (kind != "layer") continue;
        TiledLayer layer;
        layer.name = node.attribute("name").value();
        layer.width = IntAttribute(file, node, "width", map.width);
        layer.height = IntAttribute(file, node, "height", map.height);
        layer.properties = ReadProperties(node);
        const pugi::xml_node data = node.child("data");
        // For a layer in chunks AddTileLayer skips both the size check and the decoding callback,
        // so its gids stay empty.
        layer.chunked = bool(data.child("chunk"));
        AddTileLayer(map, file, std::move(layer), [&data](const LayerPlace& place) { return ReadLayerData(data, place); });
    }
}

}  // namespace

// Load has made sure of the root element, so it is read directly; errors in it name the tileset's
// file, not the map that refers to it.
TiledTileset ReadTsx(const std::string& file)
{
    pugi::xml_document document;
    Load(document, file, "tileset");
    return ReadTilesetElement(file, document.child("tileset"));
}

TiledMap ReadTmx(const std::string& file)
{
    pugi::xml_document document;
    Load(document, file, "map");
    const pugi::xml_node root = document.child("map");
    TiledMap map;
    map.file = file;
    map.width = IntAttribute(file, root, "width", 0);
    map.height = IntAttribute(file, root, "height", 0);
    map.tileWidth = IntAttribute(file, root, "tilewidth", 0);
    map.tileHeight = IntAttribute(file, root, "tileheight", 0);
    map.infinite = IntAttribute(file, root, "infinite", 0) != 0;
    map.properties = ReadProperties(root);
    // An infinite map passes unchecked here and keeps its flag, so the caller must look at it
    // before relying on the size.
    if (!map.infinite) CheckGridSize(file, "the map", map.width, map.height);
    for (const pugi::xml_node node : root.children("tileset")) {
        const int firstGid = IntAttribute(file, node, "firstgid", 1);
        const pugi::xml_attribute source = node.attribute("source");
        TiledTileset tileset =
            source ? ReadExternalTileset(BesideFile(file, source.value())) : ReadTilesetElement(file, node);
        // The first gid belongs to the map's reference, so it comes from the map's element even
        // when the rest was read from the tileset's own file.
        tileset.firstGid = FirstGid(file, firstGid);
        map.tilesets.push_back(std::move(tileset));
    }
    ReadLayers(file, root, map);
    return map;
}
