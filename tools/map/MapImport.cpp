// The import's rules, checked cell by cell in grid order so that the first
// fault named is the first one a modder meets in Tiled.
#include "map/MapImport.h"

#include <algorithm>
#include <filesystem>

#include "map/LayerData.h"
#include "map/MapError.h"
#include "map/MissionTiled.h"

namespace {

// Cells are numbered row by row from 0, so in a layer 10 wide index 23 is cell (3, 2). The layer's
// width must not be 0.
std::string Cell(const TiledLayer& layer, std::size_t index)
{
    const std::size_t width = std::size_t(layer.width);
    return "layer \"" + layer.name + "\", cell (" + std::to_string(index % width) + ", " +
           std::to_string(index / width) + ")";
}

std::string Size(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

/// The one tile layer the map keeps: the layer holding tiles, or the first
/// when none holds any.
const TiledLayer& TileLayer(const TiledMap& map)
{
    // Infinite maps and chunked layers are refused before any gid is looked at, since the rest of
    // the import takes one gids list covering the whole grid.
    if (map.infinite) {
        throw CMapError(map.file, "the map is infinite; the game needs a map of a fixed size (turn off "
                                  "\"Infinite\" in the map's properties)");
    }
    const TiledLayer* holding = nullptr;
    for (const TiledLayer& layer : map.layers) {
        if (layer.chunked) {
            throw CMapError(map.file, "layer \"" + layer.name + "\" is stored in chunks, as in an infinite map; "
                                      "the game needs a map of a fixed size");
        }
        // Any gid but 0 counts, even a flipped or unknown one; ToGameMap judges those later, when
        // it can name the cell.
        const bool hasTiles = std::any_of(layer.gids.begin(), layer.gids.end(), [](std::uint32_t gid) { return gid != 0; });
        if (!hasTiles) continue;
        // Empty layers are passed over wherever they stand; it is the second layer with a tile
        // that fails, and both names go into the message.
        if (holding) {
            throw CMapError(map.file, "layers \"" + holding->name + "\" and \"" + layer.name +
                                      "\" both hold tiles, but the game has one tile layer (merge them, or empty one)");
        }
        holding = &layer;
    }
    if (map.layers.empty()) throw CMapError(map.file, "the map has no tile layer");
    // front() needs the check above: a map without layers must have thrown by now.
    const TiledLayer& layer = holding ? *holding : map.layers.front();
    // Both sides are compared, not just the number of cells: a 2 x 6 layer has as many gids as a 3
    // x 4 map, but its rows would break at the wrong places. Equal sizes let one index serve the
    // layer's gids and the game's cells alike.
    if (layer.width != map.width || layer.height != map.height) {
        throw CMapError(map.file, "layer \"" + layer.name + "\" is " + Size(layer.width, layer.height) +
                                  " cells, but the map is " + Size(map.width, map.height));
    }
    return layer;
}

// Compares the layout that turns a tile number into a place on the sheet: tile size, columns,
// margin and spacing. The tile count is left out on purpose of this test; ToGameMap checks each
// tile against both counts. usedBy names the first cell that uses the tileset.
void CheckIsSheet(const TiledTileset& tileset, const TileSheet& sheet, const std::string& usedBy)
{
    if (tileset.tileWidth == sheet.tileWidth && tileset.tileHeight == sheet.tileHeight &&
        tileset.columns == sheet.columns && tileset.margin == 0 && tileset.spacing == 0) {
        return;
    }
    std::string has = Size(tileset.tileWidth, tileset.tileHeight) + " tiles in " + std::to_string(tileset.columns) + " columns";
    if (tileset.margin != 0 || tileset.spacing != 0) {
        has += ", with a margin of " + std::to_string(tileset.margin) + " and a spacing of " +
               std::to_string(tileset.spacing) + " pixels";
    }
    throw CMapError(tileset.file, "tileset \"" + tileset.name + "\" (used by " + usedBy + ") has " + has +
                                      ", but the game's tile sheet " + sheet.bitmap + " has " +
                                      Size(sheet.tileWidth, sheet.tileHeight) + " tiles in " +
                                      std::to_string(sheet.columns) + " columns, without margin or spacing");
}

// Returns exactly one value per cell in row order, or throws. A missing property gives zeros,
// which matches the rule that it is absent when every cell holds 0.
std::vector<std::int32_t> AuxValues(const TiledMap& map, const TiledLayer& layer, const char* name)
{
    const std::size_t count = map.CellCount();
    const auto property = layer.properties.find(name);
    if (property == layer.properties.end()) return std::vector<std::int32_t>(count, 0);
    std::vector<std::int32_t> values;
    values.reserve(count);
    const std::string& text = property->second;
    std::size_t at = 0;
    // at may equal the text's size, so that a trailing comma yields one last empty item for
    // ParseWhole to reject. For "1,2" the items start at 0 and 2, then at becomes 4 and the loop
    // ends. An empty text skips the loop and is left to the count check.
    while (at <= text.size() && !text.empty()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        // A view into the property's own text, so trimming blanks and newlines moves its ends
        // without copying; text must outlive it.
        std::string_view item(text.data() + at, end - at);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\n')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\n')) item.remove_suffix(1);
        std::int32_t value = 0;
        if (!ParseWhole(item, value)) {
            throw CMapError(map.file, "layer \"" + layer.name + "\": property " + name + " holds \"" +
                                      std::string(item.substr(0, 20)) + "\", which is not a 32-bit integer");
        }
        values.push_back(value);
        at = end + 1;
    }
    // Too many values fail just as too few do, so the caller can index the cells by position.
    if (values.size() != count) {
        throw CMapError(map.file, "layer \"" + layer.name + "\": property " + name + " holds " +
                                  std::to_string(values.size()) + " values, but the map's " + Size(map.width, map.height) +
                                  " cells need one each");
    }
    return values;
}

}  // namespace

// Picks the layer, then fills title, size, kept values and tiles in turn, throwing at the first
// fault. The map is built in a local, so a caller never receives a half-filled one.
GameMap ToGameMap(const TiledMap& map, const TileSheet& sheet, std::optional<int> fill)
{
    const TiledLayer& layer = TileLayer(map);
    GameMap game;
    // A mission's title is its own; the map file's, when it differs, is kept apart.
    auto title = map.properties.find(kMapTitleProperty);
    // The export writes the separate map title only when it differs from the mission's, so it is
    // looked up first and the plain title serves otherwise.
    if (title == map.properties.end()) title = map.properties.find(kTitleProperty);
    game.title = title != map.properties.end() ? title->second
                                               : "Dunmarch map made in Tiled: " +
                                                     std::filesystem::path(map.file).filename().string();
    game.width = map.width;
    game.height = map.height;
    // The loops below overwrite tile and the three aux values in every cell; the other fields keep
    // the values given here.
    game.cells.assign(map.CellCount(), MapCell{0, 0, 0, 0, -1, 0});
    for (const AuxProperty& aux : kAuxProperties) {
        const std::vector<std::int32_t> values = AuxValues(map, layer, aux.name);
        // field is a pointer to member, so one loop serves each entry of kAuxProperties. AuxValues
        // has made the lengths match, which keeps i inside game.cells.
        for (std::size_t i = 0; i < values.size(); ++i) game.cells[i].*aux.field = values[i];
    }

    // The tilesets already compared with the sheet. Each is checked once, at the first cell that
    // uses it, so a tileset no tile comes from may have any layout.
    std::vector<const TiledTileset*> checked;
    std::size_t empty = 0;
    std::size_t firstEmpty = 0;
    for (std::size_t i = 0; i < layer.gids.size(); ++i) {
        const std::uint32_t gid = layer.gids[i];
        MapCell& cell = game.cells[i];
        if (gid == 0) {
            // Empty cells are only counted here and reported after the loop, so a wrong tile
            // further on is named before them.
            if (empty++ == 0) firstEmpty = i;
            // Without fill the 0 is a mere placeholder: the check after the loop throws before the
            // map is returned.
            cell.tile = fill.value_or(0);
            continue;
        }
        // Must come before the tileset lookup: the flip bits are part of the gid and would make it
        // a different, far larger number.
        if (gid & kGidFlipBits) {
            throw CMapError(map.file, Cell(layer, i) + ": the tile is flipped or rotated, but the game draws "
                                                      "tiles only as the sheet holds them");
        }
        const TiledTileset* tileset = map.TilesetOf(gid);
        if (!tileset) throw CMapError(map.file, Cell(layer, i) + ": gid " + std::to_string(gid) + " belongs to no tileset");
        if (std::find(checked.begin(), checked.end(), tileset) == checked.end()) {
            CheckIsSheet(*tileset, sheet, Cell(layer, i) + " of " + map.file);
            checked.push_back(tileset);
        }
        // Gids run on from tileset to tileset, so the sheet's own tile number is the distance from
        // the first: gid 105 in a tileset starting at 101 is tile 4.
        const std::uint32_t tile = gid - tileset->firstGid;
        // Named after whichever count ends first: a tileset that declares
        // fewer tiles than the sheet holds is the one the tile lies outside.
        if (tile >= std::uint32_t(tileset->tileCount) && tileset->tileCount < sheet.tileCount) {
            throw CMapError(map.file, Cell(layer, i) + ": tile " + std::to_string(tile) +
                                      " lies outside the tileset \"" + tileset->name + "\", which has " +
                                      (tileset->tileCount > 0 ? std::to_string(tileset->tileCount) + " tiles (0 to " +
                                                                    std::to_string(tileset->tileCount - 1) + ")"
                                                              : std::string("no tiles")));
        }
        if (tile >= std::uint32_t(sheet.tileCount)) {
            throw CMapError(map.file, Cell(layer, i) + ": tile " + std::to_string(tile) +
                                      " lies outside the game's tile sheet (tiles 0 to " +
                                      std::to_string(sheet.tileCount - 1) + ")");
        }
        cell.tile = std::int32_t(tile);
    }
    // Names the first empty cell and counts the rest: five empty cells read as the first "and so
    // are 4 more".
    if (empty > 0 && !fill) {
        throw CMapError(map.file, Cell(layer, firstEmpty) + ": the cell is empty" +
                                      (empty > 1 ? " (and so are " + std::to_string(empty - 1) + " more)" : "") +
                                      "; paint every cell, or import with --fill TILE");
    }
    return game;
}
