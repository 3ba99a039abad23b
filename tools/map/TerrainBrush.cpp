// The corner set: Tiled numbers the colours from 1 and gives every tile
// eight values, edges and corners in turn clockwise from the top; a corner
// set uses the corners only and leaves the edges 0.
#include "map/TerrainBrush.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Blends.h"

namespace {

constexpr const char* kCornerType = "corner";
/// A colour's text in the tileset, #rrggbb.
constexpr std::size_t kColourText = 8;

std::string ColourText(Rgb c)
{
    char text[kColourText];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

}  // namespace

void AddTerrainBrush(pugi::xml_node tileset, const TileSheet& sheet, const std::vector<std::string>& names)
{
    if (sheet.columns != kTilesPerRow || sheet.tileCount < kTerrainRows * kTilesPerRow) return;
    pugi::xml_node set = tileset.append_child("wangsets").append_child("wangset");
    set.append_attribute("name") = kTerrainBrushName;
    set.append_attribute("type") = kCornerType;
    set.append_attribute("tile") = -1;

    const std::vector<TerrainRow> terrains = BrushTerrains();
    for (const TerrainRow row : terrains) {
        pugi::xml_node colour = set.append_child("wangcolor");
        const std::string name = std::size_t(row) < names.size() ? names[std::size_t(row)] : "";
        colour.append_attribute("name") = (name.empty() ? "terrain " + std::to_string(row) : name).c_str();
        colour.append_attribute("color") = ColourText(GroundColour(row)).c_str();
        colour.append_attribute("tile") = row * kTilesPerRow;
        colour.append_attribute("probability") = 1;
    }
    auto colourOf = [&terrains](TerrainRow row) {
        return int(std::find(terrains.begin(), terrains.end(), row) - terrains.begin()) + 1;
    };
    for (int tile = 0; tile < sheet.tileCount; ++tile) {
        std::array<TerrainRow, 4> corners{};  // north-west, north-east, south-west, south-east
        if (!TileCorners(tile, corners)) continue;
        const std::string wangId = "0," + std::to_string(colourOf(corners[1])) + ",0," +
                                   std::to_string(colourOf(corners[3])) + ",0," + std::to_string(colourOf(corners[2])) +
                                   ",0," + std::to_string(colourOf(corners[0]));
        pugi::xml_node entry = set.append_child("wangtile");
        entry.append_attribute("tileid") = tile;
        entry.append_attribute("wangid") = wangId.c_str();
    }
}
