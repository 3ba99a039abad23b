// The terrain brush in the tileset that the export writes for the default
// data: every tile it names lies in the sheet and shows on each corner the
// terrain it declares there, every pair of terrains that meet on a tile
// has a tile for all 16 ways of sharing the corners, and a sheet laid out
// otherwise gets no brush at all.
#include <SDL.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "map/MapCommands.h"
#include "map/TerrainBrush.h"
#include "map/TiledExport.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTile = 32;
/// Pixels from a tile's corner that count as the corner.
constexpr int kCornerBlock = 6;
/// Tiled's order of a tile's eight values: top, top-right, right,
/// bottom-right, bottom, bottom-left, left, top-left; corners are odd.
constexpr int kWangValues = 8;

/// The 24-bit pixels of the sheet as the file holds them.
class CSheetPixels
{
public:
    explicit CSheetPixels(const std::string& bitmap) : surface(SDL_LoadBMP(bitmap.c_str())) {}
    ~CSheetPixels() { SDL_FreeSurface(surface); }
    CSheetPixels(const CSheetPixels&) = delete;
    CSheetPixels& operator=(const CSheetPixels&) = delete;

    bool Loaded() const { return surface && surface->format->BytesPerPixel == 3; }

    /// Pixel (x, y) of tile as one number.
    Uint32 At(int tile, int x, int y) const
    {
        const int columns = surface->w / kTile;
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + ((tile / columns) * kTile + y) * surface->pitch +
                         ((tile % columns) * kTile + x) * 3;
        return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
    }

private:
    SDL_Surface* surface;
};

std::vector<int> WangId(const char* text)
{
    std::vector<int> values;
    std::stringstream in(text);
    for (std::string value; std::getline(in, value, ',');) values.push_back(std::stoi(value));
    return values;
}

class TerrainBrushTest : public ScreenTest
{
protected:
    TempDir folder;
};

TEST_F(TerrainBrushTest, EveryTileShowsItsDeclaredCornersAndEveryPairHasAllSixteenWays)
{
    ExportMap(DUNMARCH_RUN_DIR, folder.File("map.tmx"));
    pugi::xml_document tsx;
    ASSERT_TRUE(tsx.load_file(folder.File("map.tsx").c_str()));
    const pugi::xml_node tileset = tsx.child("tileset");
    const int tileCount = tileset.attribute("tilecount").as_int();
    const pugi::xml_node set = tileset.child("wangsets").child("wangset");
    ASSERT_TRUE(set);
    EXPECT_STREQ(set.attribute("name").value(), kTerrainBrushName);
    EXPECT_STREQ(set.attribute("type").value(), "corner");

    // Colour n (from 1) is painted like the plain tile it names.
    std::vector<int> colourTiles = {-1};
    std::set<std::string> colourNames;
    for (const pugi::xml_node colour : set.children("wangcolor")) {
        colourTiles.push_back(colour.attribute("tile").as_int());
        EXPECT_TRUE(colourNames.insert(colour.attribute("name").value()).second);
        EXPECT_EQ(std::string(colour.attribute("color").value()).size(), 7u);
    }
    for (const char* name : {"grass", "sand", "shallow water", "deep water", "forest"})
        EXPECT_EQ(colourNames.count(name), 1u) << name;

    const CSheetPixels sheet((fs::path(DUNMARCH_RUN_DIR) / "data/palette.bmp").string());
    ASSERT_TRUE(sheet.Loaded());
    // The four corners in Tiled's order of the values 1, 3, 5, 7 and where
    // their blocks lie in a tile.
    const std::array<std::pair<int, int>, 4> cornerAt = {
        std::pair{kTile - kCornerBlock, 0}, {kTile - kCornerBlock, kTile - kCornerBlock}, {0, kTile - kCornerBlock}, {0, 0}};
    std::map<std::pair<int, int>, std::set<int>> waysOfPair;  // (colour, colour) -> corner masks
    std::set<int> tiles;
    for (const pugi::xml_node entry : set.children("wangtile")) {
        const int tile = entry.attribute("tileid").as_int();
        SCOPED_TRACE(testing::Message() << "tile " << tile);
        ASSERT_GE(tile, 0);
        ASSERT_LT(tile, tileCount);
        EXPECT_TRUE(tiles.insert(tile).second) << "named twice";
        const std::vector<int> wangId = WangId(entry.attribute("wangid").value());
        ASSERT_EQ(int(wangId.size()), kWangValues);
        std::set<int> colours;
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(wangId[std::size_t(2 * corner)], 0) << "an edge value in a corner set";
            const int colour = wangId[std::size_t(2 * corner + 1)];
            ASSERT_GE(colour, 1);
            ASSERT_LT(colour, int(colourTiles.size()));
            colours.insert(colour);
            // Mostly the colour's own ground: a line may cut a corner.
            const auto [x0, y0] = cornerAt[std::size_t(corner)];
            int matching = 0;
            for (int y = y0; y < y0 + kCornerBlock; ++y)
                for (int x = x0; x < x0 + kCornerBlock; ++x)
                    matching += sheet.At(tile, x, y) == sheet.At(colourTiles[std::size_t(colour)], x, y);
            EXPECT_GE(matching * 4, kCornerBlock * kCornerBlock * 3) << "corner value " << 2 * corner + 1;
        }
        ASSERT_LE(colours.size(), 2u) << "three terrains on one tile";
        const int low = *colours.begin(), high = *colours.rbegin();
        int mask = 0;
        for (int corner = 0; corner < 4; ++corner) mask |= (wangId[std::size_t(2 * corner + 1)] == high) << corner;
        if (low != high) waysOfPair[{low, high}].insert(mask);
    }
    EXPECT_FALSE(waysOfPair.empty());
    for (const auto& [pair, masks] : waysOfPair) {
        // The 14 with both terrains; the two plain ones are every colour's
        // plain tiles.
        EXPECT_EQ(masks.size(), 14u) << "colours " << pair.first << " and " << pair.second;
    }
    for (std::size_t colour = 1; colour < colourTiles.size(); ++colour)
        EXPECT_EQ(tiles.count(colourTiles[colour]), 1u) << "the plain tile of colour " << colour;
}

TEST_F(TerrainBrushTest, ASheetLaidOutOtherwiseGetsNoBrush)
{
    for (const TileSheet& sheet : {TileSheet{"p.bmp", 32, 32, 14, 182, 448, 416},
                                   TileSheet{"p.bmp", 32, 32, 126, 126, 4032, 32}}) {
        pugi::xml_document document;
        pugi::xml_node tileset = document.append_child("tileset");
        AddTerrainBrush(tileset, sheet, {});
        EXPECT_FALSE(tileset.child("wangsets")) << sheet.columns << " columns, " << sheet.tileCount << " tiles";
    }
}

}  // namespace
