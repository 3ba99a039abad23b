// The parts the XML and JSON readers share, and reading a map by its name.
#include "map/TiledFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gfx/TileMap.h"
#include "map/MapError.h"

// Gives the XML and JSON readers their common checks and path handling, and picks between them by
// a file's extension. ReadTiledMap sends a map to one reader, and ReadExternalTileset chooses
// again for each tileset file, so a map and its tilesets may be in different formats. Failures
// leave as CMapError carrying the file's name. ReadTiledMap sorts the tilesets by first gid before
// it hands out the map, and TilesetOf relies on that order.
bool HasExtension(const std::string& file, const std::string& extension)
{
    if (file.size() < extension.size()) return false;
    return std::equal(extension.rbegin(), extension.rend(), file.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string ReadWholeFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CMapError(file, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw CMapError(file, "cannot be read");
    return text.str();
}

int LineOfOffset(const std::string& text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

void CheckGridSize(const std::string& file, const std::string& what, int width, int height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) throw CMapError(file, what + " is " + size + " cells: it has no cells");
    // Multiplied in 64 bits: 65536 x 65536 overflows an int and could slip under the limit.
    if (std::int64_t(width) * height > CTileMap::maxCells) {
        throw CMapError(file, what + " is " + size + " cells, more than the " + std::to_string(CTileMap::maxCells) +
                                  " the game can hold");
    }
}

void CheckGroupDepth(const std::string& file, int depth)
{
    if (depth > kMaxGroupDepth) {
        throw CMapError(file, "its groups are nested more than " + std::to_string(kMaxGroupDepth) + " deep");
    }
}

std::uint32_t FirstGid(const std::string& file, std::int64_t firstGid)
{
    // The upper bound is 0x0FFFFFFF, so an accepted first gid never reaches into the flip bits.
    if (firstGid < 1 || firstGid > std::int64_t(~kGidFlipBits)) {
        throw CMapError(file, "a tileset has firstgid " + std::to_string(firstGid) + "; Tiled counts tile ids from 1");
    }
    return std::uint32_t(firstGid);
}

void CompleteTileset(TiledTileset& tileset, int imageWidth, int imageHeight)
{
    // In 64 bits, since a hostile file's sizes overflow an int; a count too
    // large for one becomes the largest, which no tile sheet has either.
    const auto fit = [](std::int64_t value) { return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); };
    const std::int64_t spacing = tileset.spacing;
    const std::int64_t stepX = tileset.tileWidth + spacing;
    const std::int64_t stepY = tileset.tileHeight + spacing;
    if (stepX <= 0 || stepY <= 0) return;
    // A row of n tiles has n - 1 gaps, so one spacing is added before dividing: a 69 pixel image
    // with margin 1, spacing 1 and 16 pixel tiles gives (69 - 2 + 1) / 17 = 4 columns.
    if (tileset.columns <= 0) tileset.columns = fit((imageWidth - 2 * std::int64_t(tileset.margin) + spacing) / stepX);
    if (tileset.tileCount <= 0) {
        const int rows = fit((imageHeight - 2 * std::int64_t(tileset.margin) + spacing) / stepY);
        // Both factors are held at 0 or above, since two negative ones would multiply to a
        // positive count.
        tileset.tileCount = fit(std::int64_t(std::max(0, tileset.columns)) * std::max(0, rows));
    }
}

std::string BesideFile(const std::string& file, const std::string& source)
{
    const std::filesystem::path path(source);
    if (path.is_absolute()) return source;
    // Dot-dot parts are folded as text: maps/a.tmx naming ../tiles/t.tsx gives tiles/t.tsx.
    return (std::filesystem::path(file).parent_path() / path).lexically_normal().string();
}

bool IsXmlFile(const std::string& file)
{
    if (HasExtension(file, ".tmx") || HasExtension(file, ".tsx")) return true;
    if (HasExtension(file, ".tmj") || HasExtension(file, ".tsj") || HasExtension(file, ".json")) return false;
    throw CMapError(file, "is not a Tiled file: its name must end in .tmx, .tmj or .json (maps), .tsx or .tsj (tilesets)");
}

TiledTileset ReadExternalTileset(const std::string& file)
{
    return IsXmlFile(file) ? ReadTsx(file) : ReadTilesetJson(file);
}

const TiledTileset* TiledMap::TilesetOf(std::uint32_t gid) const
{
    const TiledTileset* found = nullptr;
    // With first gids 1 and 65, gid 64 stays with the first tileset, 65 moves on to the second and
    // 0 finds none.
    for (const TiledTileset& tileset : tilesets) {
        if (tileset.firstGid <= gid) found = &tileset;
    }
    return found;
}

TiledMap ReadTiledMap(const std::string& file)
{
    TiledMap map = IsXmlFile(file) ? ReadTmx(file) : ReadTiledJson(file);
    // Stable, so tilesets sharing a first gid keep the reader's order and TilesetOf picks the
    // later one.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
    return map;
}
