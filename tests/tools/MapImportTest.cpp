// Importing Tiled maps: every layer encoding, in XML and JSON, with an
// external or embedded tileset, gives the same cells; each file that the
// game cannot hold gives its exact error and writes no map.
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/Finding.h"
#include "map/GameMap.h"
#include "map/LayerData.h"
#include "map/MapCommands.h"
#include "map/MapError.h"
#include "support/CaseName.h"
#include "support/TestScreen.h"

namespace {

namespace fs = std::filesystem;

/// The cells of the fixture, 3 x 2: tiles of the sheet's first row.
const std::vector<std::uint32_t> kGids = {1, 2, 3, 15, 16, 85};
// Each tile is its gid less the tileset's firstgid of 1, so gid 85 becomes tile 84. The two lists
// must stay in step, because tests that import kGids compare the result with this one.
const std::vector<std::int32_t> kTiles = {0, 1, 2, 14, 15, 84};

// The text opens with a line break and puts all gids on a single line, not one line per map row.
// Those breaks count: within Tmx they put the closing layer tag on the eighth line, where the case
// of truncated XML expects its error.
std::string Csv(const std::vector<std::uint32_t>& gids)
{
    std::string csv = "\n";
    // A comma follows each gid but the last, which gets the line break instead, so the list holds
    // exactly as many values as gids.
    for (std::size_t i = 0; i < gids.size(); ++i) csv += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "\n");
    return csv;
}

// Tiled's binary layer data is one 32-bit little-endian number per cell. The shifts 0, 8, 16 and
// 24 put out the lowest byte first, and the cast to char keeps just eight bits: gid 85 becomes 55
// 00 00 00 in hex, and the six fixture gids take 24 bytes.
std::string Bytes(const std::vector<std::uint32_t>& gids)
{
    std::string bytes;
    for (const std::uint32_t gid : gids) {
        for (int shift = 0; shift < 32; shift += 8) bytes += char(gid >> shift);
    }
    return bytes;
}

// Takes three bytes at a time as 24 bits and writes them as four letters of six bits each. The
// fixture's 24 bytes give 32 letters without padding; five gids are 20 bytes, which leaves two
// over and gives 28 letters, the last of them an equals sign.
std::string Base64(const std::string& bytes)
{
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t n = bytes.size();
    // The byte goes through uint8_t first because char may be signed: 0xFF would otherwise widen
    // to 0xFFFFFFFF and spill ones over its neighbours' bits.
    auto at = [&bytes](std::size_t i) { return std::uint32_t(std::uint8_t(bytes[i])); };
    std::string out;
    for (std::size_t i = 0; i < n; i += 3) {
        // Bytes past the end count as zero here, and the padding below marks them as absent. A
        // lone byte 01 gives the bits 0x010000, hence the letters A and Q followed by two equals
        // signs.
        const std::uint32_t bits = at(i) << 16 | (i + 1 < n ? at(i + 1) << 8 : 0) | (i + 2 < n ? at(i + 2) : 0);
        out += alphabet[(bits >> 18) & 63];
        out += alphabet[(bits >> 12) & 63];
        out += i + 1 < n ? alphabet[(bits >> 6) & 63] : '=';
        out += i + 2 < n ? alphabet[bits & 63] : '=';
    }
    return out;
}

// Compresses in one call and lets windowBits choose the wrapper: 15 writes a zlib stream, while
// 31, which is 15 plus 16, writes a gzip stream with the same window size.
std::string Deflate(const std::string& bytes, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2 because it depends on the stream's settings. With
    // that much room a single deflate with Z_FINISH can write the whole stream, so no loop is
    // needed.
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case. Cutting it to total_out drops the unused zero
    // bytes, which would otherwise be encoded as data after the end of the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes one complete frame at level 3. ZSTD_compress fills the buffer of worst-case size first,
// and its return value, the frame's true length, then trims the string.
std::string Zstd(const std::string& bytes)
{
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    out.resize(ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3));
    return out;
}

/// Tiled's <data> element of gids in one encoding, and the JSON members.
struct Encoded
{
    const char* name;
    std::string xml;   ///< the <data> element
    std::string json;  ///< "data" and its encoding members
};

// Builds six ways to store the same gids: csv, one element per tile, plain Base64, and Base64 over
// zlib, gzip and zstd. JSON has no form with one element per tile, so the entry named xml pairs
// that XML with a JSON array that names its csv encoding, while the csv entry leaves the encoding
// member out.
std::vector<Encoded> Encodings(const std::vector<std::uint32_t>& gids)
{
    const std::string raw = Bytes(gids);
    std::string tiles = "\n";
    std::string array;
    for (const std::uint32_t gid : gids) {
        // An empty cell, gid 0, is written as a tile element without a gid attribute; the JSON
        // array below writes the 0 itself.
        tiles += gid ? "   <tile gid=\"" + std::to_string(gid) + "\"/>\n" : "   <tile/>\n";
        array += (array.empty() ? "" : ",") + std::to_string(gid);
    }
    // An empty compression name leaves the attribute and the member out altogether. The XML text
    // has line breaks and spaces around the Base64 letters, so the importer must skip them there;
    // the JSON string has none.
    auto base64 = [](const char* compression, const std::string& packed) {
        const std::string attribute = *compression ? std::string(" compression=\"") + compression + "\"" : "";
        const std::string member = *compression ? std::string(", \"compression\":\"") + compression + "\"" : "";
        return std::pair{"<data encoding=\"base64\"" + attribute + ">\n   " + Base64(packed) + "\n  </data>",
                         "\"encoding\":\"base64\"" + member + ", \"data\":\"" + Base64(packed) + "\""};
    };
    std::vector<Encoded> encodings = {
        {"csv", "<data encoding=\"csv\">" + Csv(gids) + "</data>", "\"data\":[" + array + "]"},
        {"xml", "<data>" + tiles + "  </data>", "\"encoding\":\"csv\", \"data\":[" + array + "]"},
    };
    // The pair deduces a plain character pointer for each name, so names of different lengths
    // still give one type, as the list in braces requires.
    for (const auto& [name, packed] : {std::pair{"", raw}, std::pair{"zlib", Deflate(raw, 15)},
                                       std::pair{"gzip", Deflate(raw, 31)}, std::pair{"zstd", Zstd(raw)}}) {
        const auto [xml, json] = base64(name, packed);
        encodings.push_back({*name ? name : "base64", xml, json});
    }
    return encodings;
}

// The numbers fit together: 126 columns of 32 pixels make the width 4032, 416 pixels of height
// make 13 rows, and 126 times 13 is 1638 tiles. The broken cases search for pieces of this text,
// so a change of spacing or attribute order here must be made in their search strings too.
const std::string kTsx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"dunmarch\" tilewidth=\"32\" tileheight=\"32\" "
    "tilecount=\"1638\" columns=\"126\">\n"
    " <image source=\"palette.bmp\" width=\"4032\" height=\"416\"/>\n"
    "</tileset>\n";

// Puts the parts into a 3 x 2 map in file order: tilesets, then the layer with its properties
// ahead of its data. Only the map element has tilewidth right after its height, which lets a
// broken case change the map's size and leave the layer's alone.
std::string Tmx(const std::string& data, const std::string& tileset = " <tileset firstgid=\"1\" source=\"sheet.tsx\"/>\n",
                const std::string& layerProperties = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"2\" "
           "nextobjectid=\"1\">\n" +
           tileset + " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\">\n" + layerProperties + "  " + data +
           "\n </layer>\n</map>\n";
}

// The JSON twin of Tmx, where data holds the members that Encodings or a test supplies. The line
// breaks matter here as well: the type member of the map stands on the sixth line, where the case
// of damaged JSON expects its error.
std::string Tmj(const std::string& data, const std::string& tileset = "{\"firstgid\":1, \"source\":\"sheet.tsx\"}")
{
    return "{ \"compressionlevel\":-1, \"height\":2, \"infinite\":false,\n \"layers\":[\n  {" + data +
           ", \"height\":2, \"id\":1, \"name\":\"ground\", \"opacity\":1, \"type\":\"tilelayer\", \"visible\":true, "
           "\"width\":3, \"x\":0, \"y\":0}],\n \"nextlayerid\":2, \"nextobjectid\":1, \"orientation\":\"orthogonal\", "
           "\"renderorder\":\"right-down\", \"tiledversion\":\"1.8.2\", \"tileheight\":32,\n \"tilesets\":[" +
           tileset + "],\n \"tilewidth\":32, \"type\":\"map\", \"version\":\"1.8\", \"width\":3\n}\n";
}

// Every test has its own temporary folder, but all imports within one test write the same map.gem.
// A test that imports again after a success removes that file first, so that an old map can
// neither pass for the new result nor trip the check that a failed import wrote nothing.
class MapImportTest : public ::testing::Test
{
protected:
    /// Imports name (written with text, the tileset beside it) into a map
    /// file of the folder; the error as the command line prints it, with the
    /// folders cut out, or "" when it imported.
    std::string Import(const std::string& name, const std::string& text, std::optional<int> fill = std::nullopt,
                       const std::string& tsx = kTsx)
    {
        folder.Write("sheet.tsx", tsx);
        const std::string file = folder.Write(name, text);
        try {
            // The run folder is where the game's data/palette.bmp lies, the sheet that the error
            // texts name. Exceptions other than CMapError are not caught, so they fail the test
            // instead of becoming a text to compare.
            ImportMap(file, DUNMARCH_RUN_DIR, Gem(), fill);
        } catch (const CMapError& error) {
            // An EXPECT, because the fatal ASSERT macros return without a value and cannot stand
            // in a function that returns a string.
            EXPECT_FALSE(fs::exists(Gem())) << "a failed import wrote a map";
            std::string printed = FormatText({Finding{error.file, error.line, Severity::error, error.what()}});
            for (const std::string& prefix : {folder.Path() + "/", std::string(DUNMARCH_RUN_DIR) + "/"}) {
                // Removes every occurrence, since a message can name a second file after the one
                // it starts with. Each round shortens the text, so the loop ends. What stays is
                // relative, such as map.tmx or data/palette.bmp, and the expected texts hold
                // wherever the folders lie.
                for (std::size_t at; (at = printed.find(prefix)) != std::string::npos;) printed.erase(at, prefix.size());
            }
            return printed;
        }
        return "";
    }

    std::string Gem() const { return folder.File("map.gem"); }

    /// The tiles of the imported map, as the game reads them.
    std::vector<std::int32_t> Tiles() const
    {
        const GameMap map = ReadGameMap(Gem());
        // The size is checked apart from the tiles, because a 2 x 3 or 6 x 1 map would hold the
        // same six tiles in the same order.
        EXPECT_EQ(map.width, 3);
        EXPECT_EQ(map.height, 2);
        std::vector<std::int32_t> tiles;
        for (const MapCell& cell : map.cells) tiles.push_back(cell.tile);
        return tiles;
    }

    TempDir folder;
};

TEST_F(MapImportTest, EveryEncodingInXmlAndJsonGivesTheSameCells)
{
    // Six encodings in two file formats make twelve imports. ASSERT stops at the first that fails,
    // since there would be no map for Tiles to read.
    for (const Encoded& encoded : Encodings(kGids)) {
        SCOPED_TRACE(encoded.name);
        for (const auto& [name, text] : {std::pair{"map.tmx", Tmx(encoded.xml)}, std::pair{"map.tmj", Tmj(encoded.json)}}) {
            ASSERT_EQ(Import(name, text), "") << name;
            EXPECT_EQ(Tiles(), kTiles) << name;
            fs::remove(Gem());
        }
    }
}

TEST_F(MapImportTest, EmbeddedTilesetsGroupsAndEmptyLayersAreRead)
{
    const std::string embedded =
        " <tileset firstgid=\"1\" name=\"dunmarch\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1638\" columns=\"126\">\n"
        "  <image source=\"palette.bmp\" width=\"4032\" height=\"416\"/>\n </tileset>\n";
    ASSERT_EQ(Import("map.tmx", Tmx("<data encoding=\"csv\">" + Csv(kGids) + "</data>", embedded)), "");
    EXPECT_EQ(Tiles(), kTiles);

    // The tiles in a group below an empty layer and an object layer, and a
    // second tileset after the game's.
    std::string grouped = Tmx("<data encoding=\"csv\">" + Csv(kGids) + "</data>",
                              " <tileset firstgid=\"1\" source=\"sheet.tsx\"/>\n"
                              " <tileset firstgid=\"1639\" source=\"sheet.tsx\"/>\n");
    // A replacement of length zero inserts. The empty layer, the object layer and the opening of
    // the group go in front of the ground layer, and the next insertion closes the group before
    // the map ends, so the ground layer lies one level deep. The second tileset starts at 1639,
    // the first gid after the 1638 of the game's.
    grouped.replace(grouped.find(" <layer"), 0,
                    " <layer id=\"3\" name=\"empty\" width=\"3\" height=\"2\"><data encoding=\"csv\">0,0,0,0,0,0</data></layer>\n"
                    " <objectgroup id=\"4\" name=\"notes\"/>\n <group id=\"5\" name=\"terrain\">\n");
    grouped.replace(grouped.find("</map>"), 0, " </group>\n");
    fs::remove(Gem());
    ASSERT_EQ(Import("map.tmx", grouped), "");
    EXPECT_EQ(Tiles(), kTiles);

    // This tileset has its image and sizes as members of its own, with no file named, and the map
    // has the extension json where the other JSON tests use tmj.
    const std::string json = Tmj("\"data\":[" + std::string("1,2,3,15,16,85") + "]",
                                 "{\"firstgid\":1, \"name\":\"dunmarch\", \"tilewidth\":32, \"tileheight\":32, "
                                 "\"tilecount\":1638, \"columns\":126, \"image\":\"palette.bmp\", \"imagewidth\":4032, "
                                 "\"imageheight\":416, \"margin\":0, \"spacing\":0}");
    fs::remove(Gem());
    ASSERT_EQ(Import("map.json", json), "");
    EXPECT_EQ(Tiles(), kTiles);
}

TEST_F(MapImportTest, FillGivesEmptyCellsItsTileAndTheValuesComeFromTheLayer)
{
    std::vector<std::uint32_t> holes = kGids;
    // Cells (1, 0) and (1, 1) become empty, the second and fifth of six in row order. The fill
    // value is a tile and not a gid, so both come out as 5 and not 4.
    holes[1] = holes[4] = 0;
    const std::string values = "  <properties>\n   <property name=\"aux1\" value=\"-1,2,0x3,4,5,2147483647\"/>\n"
                               "   <property name=\"aux4\" value=\"0,0,0,0,0,-2147483648\"/>\n  </properties>\n";
    // The hexadecimal 0x3 is refused although a fill tile is given and the other five values are
    // good. No map may be left behind, which Import checks.
    EXPECT_EQ(Import("map.tmx", Tmx("<data encoding=\"csv\">" + Csv(holes) + "</data>", " <tileset firstgid=\"1\" source=\"sheet.tsx\"/>\n", values), 5),
              "map.tmx:0: error: layer \"ground\": property aux1 holds \"0x3\", which is not a 32-bit integer\n");
    // Works on a copy, so values keeps its text. The remaining numbers include both ends of the
    // 32-bit range, which must come through unchanged.
    const std::string good = std::string(values).replace(values.find("0x3"), 3, "3");
    ASSERT_EQ(Import("map.tmx", Tmx("<data encoding=\"csv\">" + Csv(holes) + "</data>", " <tileset firstgid=\"1\" source=\"sheet.tsx\"/>\n", good), 5), "");
    EXPECT_EQ(Tiles(), (std::vector<std::int32_t>{0, 5, 2, 14, 5, 84}));
    const GameMap map = ReadGameMap(Gem());
    EXPECT_EQ(map.cells[0].aux1, -1);
    EXPECT_EQ(map.cells[5].aux1, 2147483647);
    // The layer has no aux3 property, and its cells then hold 0.
    EXPECT_EQ(map.cells[5].aux3, 0);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(map.cells[5].aux4, -2147483647 - 1);
}

/// One broken file: what is changed in the fixture and the exact error.
struct BrokenCase
{
    const char* behaviour;
    const char* file;      ///< map.tmx or map.tmj
    std::string from;      ///< replaced in the fixture ...
    std::string to;        ///< ... by this
    std::string error;     ///< as printed
    std::string tsxFrom = "";  ///< the same for the tileset
    std::string tsxTo = "";
};

// GoogleTest finds this function by its parameter type and prints the behaviour in its messages
// instead of the bytes of the struct.
void PrintTo(const BrokenCase& testCase, std::ostream* out)
{
    *out << testCase.behaviour;
}

// The same text that Tmx receives in the broken cases, so a case can search for the whole data
// element and replace it. This and kCell must stand above kBroken, because globals of one source
// file are initialised in the order they are written.
const std::string kCsv = "<data encoding=\"csv\">" + Csv(kGids) + "</data>";
const std::string kCell = "map.tmx:0: error: layer \"ground\", cell ";

// Unlike Encodings, this writes the compression attribute even when it is empty. The case of too
// few Base64 tiles relies on that and expects an empty name to be read as uncompressed.
std::string Base64Data(const char* compression, const std::string& packed)
{
    return std::string("<data encoding=\"base64\" compression=\"") + compression + "\">" + Base64(packed) + "</data>";
}

// An empty from or tsxFrom leaves that text as it is. In Tiled's gids the top bits are flags:
// 2147483650 is bit 31 plus gid 2, a flip, and 536870915 is bit 29 plus gid 3, a rotation.
// Messages speak of tiles, one less than the gid here: 1639 is reported as tile 1638, the first
// beyond the sheet. The error names the file at fault, so tileset cases begin with sheet.tsx.
const BrokenCase kBroken[] = {
    {"a flipped tile", "map.tmx", "1,2,3", "1,2147483650,3",
     kCell + "(1, 0): the tile is flipped or rotated, but the game draws tiles only as the sheet holds them\n"},
    {"a rotated tile in JSON", "map.tmj", "1,2,3", "1,2,536870915",
     "map.tmj:0: error: layer \"ground\", cell (2, 0): the tile is flipped or rotated, but the game draws tiles only "
     "as the sheet holds them\n"},
    {"two layers holding tiles", "map.tmx", "</map>",
     " <layer id=\"2\" name=\"trees\" width=\"3\" height=\"2\"><data encoding=\"csv\">0,0,0,0,43,0</data></layer>\n</map>",
     "map.tmx:0: error: layers \"ground\" and \"trees\" both hold tiles, but the game has one tile layer (merge them, "
     "or empty one)\n"},
    {"an infinite map", "map.tmx", "infinite=\"0\"", "infinite=\"1\"",
     "map.tmx:0: error: the map is infinite; the game needs a map of a fixed size (turn off \"Infinite\" in the map's "
     "properties)\n"},
    {"a layer in chunks", "map.tmx", kCsv,
     "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">1</chunk></data>",
     "map.tmx:0: error: layer \"ground\" is stored in chunks, as in an infinite map; the game needs a map of a fixed size\n"},
    {"a tileset of other tiles", "map.tmx", "", "",
     "sheet.tsx:0: error: tileset \"dunmarch\" (used by layer \"ground\", cell (0, 0) of map.tmx) has 16 x 16 tiles in "
     "252 columns, but the game's tile sheet data/palette.bmp has 32 x 32 tiles in 126 columns, without margin or spacing\n",
     "tilewidth=\"32\" tileheight=\"32\" tilecount=\"1638\" columns=\"126\"",
     "tilewidth=\"16\" tileheight=\"16\" tilecount=\"6552\" columns=\"252\""},
    {"a tileset of other columns, computed from its image", "map.tmx", "", "",
     "sheet.tsx:0: error: tileset \"dunmarch\" (used by layer \"ground\", cell (0, 0) of map.tmx) has 32 x 32 tiles in "
     "125 columns, but the game's tile sheet data/palette.bmp has 32 x 32 tiles in 126 columns, without margin or spacing\n",
     " columns=\"126\">\n <image source=\"palette.bmp\" width=\"4032\"", ">\n <image source=\"palette.bmp\" width=\"4000\""},
    {"a tileset with spacing", "map.tmx", "", "",
     "sheet.tsx:0: error: tileset \"dunmarch\" (used by layer \"ground\", cell (0, 0) of map.tmx) has 32 x 32 tiles in "
     "126 columns, with a margin of 0 and a spacing of 1 pixels, but the game's tile sheet data/palette.bmp has 32 x 32 "
     "tiles in 126 columns, without margin or spacing\n",
     "columns=\"126\"", "columns=\"126\" spacing=\"1\""},
    {"a tile outside the sheet", "map.tmx", "16,85", "16,1639",
     kCell + "(2, 1): tile 1638 lies outside the game's tile sheet (tiles 0 to 1637)\n"},
    {"a tile outside the sheet, of a tileset whose image is too tall to count its tiles", "map.tmx", "16,85", "16,2000",
     kCell + "(2, 1): tile 1999 lies outside the game's tile sheet (tiles 0 to 1637)\n",
     "tilecount=\"1638\" columns=\"126\">\n <image source=\"palette.bmp\" width=\"4032\" height=\"416\"",
     "columns=\"126\">\n <image source=\"palette.bmp\" width=\"4032\" height=\"640000000\""},
    {"a tile past the end of a tileset that declares fewer tiles than the sheet", "map.tmx", "16,85", "16,201",
     kCell + "(2, 1): tile 200 lies outside the tileset \"dunmarch\", which has 100 tiles (0 to 99)\n",
     "tilecount=\"1638\"", "tilecount=\"100\""},
    {"a gid below every tileset", "map.tmx", "firstgid=\"1\"", "firstgid=\"2\"",
     kCell + "(0, 0): gid 1 belongs to no tileset\n"},
    {"a map larger than the game holds", "map.tmx", "width=\"3\" height=\"2\" tilewidth",
     "width=\"4096\" height=\"2048\" tilewidth",
     "map.tmx:0: error: the map is 4096 x 2048 cells, more than the 4194304 the game can hold\n"},
    {"a truncated XML file", "map.tmx", "</layer>\n</map>\n", "</layer>\n",
     "map.tmx:8: error: is damaged or truncated XML: Start-end tags mismatch\n"},
    {"a damaged JSON file", "map.tmj", "\"type\":\"map\"", "\"type\":map",
     "map.tmj:6: error: is damaged or truncated JSON\n"},
    {"a number too large for JSON", "map.tmj", "\"compressionlevel\":-1", "\"compressionlevel\":1E400",
     "map.tmj:0: error: is damaged JSON: it holds a number too large to read\n"},
    {"a missing tileset file", "map.tmx", "sheet.tsx", "gone.tsx", "gone.tsx:0: error: cannot be opened\n"},
    {"CSV of too few tiles", "map.tmx", "15,16,85", "15,16",
     "map.tmx:0: error: layer \"ground\": the CSV data holds fewer than the layer's 3 x 2 tiles\n"},
    {"CSV of too many tiles", "map.tmx", "15,16,85", "15,16,85,1",
     "map.tmx:0: error: layer \"ground\": the CSV data holds more than the layer's 3 x 2 tiles\n"},
    {"Base64 of too few tiles", "map.tmx", kCsv, Base64Data("", Bytes({1, 2, 3, 15, 16})),
     "map.tmx:0: error: layer \"ground\": the Base64 data decodes to fewer than the layer's 3 x 2 tiles\n"},
    {"zlib of too many tiles", "map.tmx", kCsv, Base64Data("zlib", Deflate(Bytes({1, 2, 3, 15, 16, 85, 1}), 15)),
     "map.tmx:0: error: layer \"ground\": the zlib-compressed data decodes to more than the layer's 3 x 2 tiles\n"},
    {"truncated gzip", "map.tmx", kCsv, Base64Data("gzip", Deflate(Bytes(kGids), 31).substr(0, 12)),
     "map.tmx:0: error: layer \"ground\": the gzip-compressed data is damaged or truncated\n"},
    {"damaged zstd", "map.tmx", kCsv, Base64Data("zstd", "not a zstd frame at all"),
     "map.tmx:0: error: layer \"ground\": the zstd-compressed data is damaged or truncated\n"},
    {"zstd of too few tiles", "map.tmx", kCsv, Base64Data("zstd", Zstd(Bytes({1, 2}))),
     "map.tmx:0: error: layer \"ground\": the zstd-compressed data decodes to fewer than the layer's 3 x 2 tiles\n"},
    {"damaged Base64", "map.tmx", kCsv, "<data encoding=\"base64\">AQAA*AIAAAA=</data>",
     "map.tmx:0: error: layer \"ground\": the Base64 data is damaged\n"},
    {"a compression Tiled does not write", "map.tmx", kCsv, Base64Data("lzma", Bytes(kGids)),
     "map.tmx:0: error: layer \"ground\": compression \"lzma\" is not one Tiled writes (zlib, gzip, zstd)\n"},
    {"empty cells", "map.tmx", "1,2,3,15,16", "1,0,3,0,16",
     kCell + "(1, 0): the cell is empty (and so are 1 more); paint every cell, or import with --fill TILE\n"},
    {"a value property of the wrong length", "map.tmx", "  <data", "  <properties><property name=\"aux3\" value=\"1,2,3\"/></properties>\n  <data",
     "map.tmx:0: error: layer \"ground\": property aux3 holds 3 values, but the map's 3 x 2 cells need one each\n"},
    {"a title on two lines", "map.tmx", " <tileset", " <properties><property name=\"title\">two\nlines</property></properties>\n <tileset",
     "map.gem:0: error: the title holds a line break, but the map file's title is one line\n"},
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one from MapImportTest.
class BrokenFileTest : public MapImportTest, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenFileTest, GivesItsErrorAndWritesNoMap)
{
    const BrokenCase& broken = GetParam();
    std::string text = std::string(broken.file) == "map.tmx" ? Tmx(kCsv) : Tmj("\"data\":[1,2,3,15,16,85]");
    std::string tsx = kTsx;
    if (!broken.from.empty()) {
        // A search text that no longer occurs in the fixture stops the test here with that text;
        // replacing at npos would throw instead. Only the first occurrence is replaced.
        ASSERT_NE(text.find(broken.from), std::string::npos) << broken.from;
        text.replace(text.find(broken.from), broken.from.size(), broken.to);
    }
    if (!broken.tsxFrom.empty()) {
        ASSERT_NE(tsx.find(broken.tsxFrom), std::string::npos) << broken.tsxFrom;
        tsx.replace(tsx.find(broken.tsxFrom), broken.tsxFrom.size(), broken.tsxTo);
    }
    // The whole printed text must match, including the final line break. No fill tile is passed,
    // which the case of empty cells needs to get its error.
    EXPECT_EQ(Import(broken.file, text, std::nullopt, tsx), broken.error);
}

// GoogleTest needs unique test names without spaces or punctuation, which the behaviours contain,
// so the name is made by CaseTestName from the index and the behaviour.
INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return CaseTestName(info.index, info.param.behaviour); });

// An object's position or size as Tiled writes it: a plain decimal number,
// fractions and exponents too, and nothing around it or beyond a double.
TEST(RealAttributeTest, TakesWholeFiniteDecimalsOnly)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"32", 32.0},       {"-8.5", -8.5},      {".25", 0.25},        {"1e2", 100.0},   {"0", 0.0},
        {"", std::nullopt}, {" 3", std::nullopt}, {"3 ", std::nullopt}, {"+3", std::nullopt},
        {"0x10", std::nullopt}, {"3px", std::nullopt}, {"1e999", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"3.", 3.0}, {"-", std::nullopt}, {"-0x10", std::nullopt}, {"-1e400", std::nullopt},
        {"1e", std::nullopt}, {"1,5", std::nullopt},
    };
    for (const auto& each : cases) {
        // No accepted text in the table reads as -1, so this start value shows whether ParseReal
        // wrote anything. For a refused text such as 3px, value_or gives the same -1 to compare
        // with.
        double value = -1;
        const bool read = ParseReal(each.text, value);
        EXPECT_EQ(read, each.value.has_value()) << '"' << each.text << '"';
        EXPECT_EQ(value, each.value.value_or(-1)) << '"' << each.text << '"' << " leaves the value alone when refused";
    }
}

}  // namespace
