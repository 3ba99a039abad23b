// Reading a map file with the game's reader, and the one writer of map
// files.
#include "map/GameMap.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "map/MapError.h"

namespace {

/// The game's reader takes the title as the characters its ignore() passes
/// over: up to and with the first line end, but no more than this many.
std::string ReadTitle(std::istream& in)
{
    std::string title;
    char c = 0;
    while (std::streamsize(title.size()) <= CTileMap::titleLength && in.get(c) && c != '\n') title += c;
    if (!title.empty() && title.back() == '\r') title.pop_back();
    return title;
}

void PutInt(std::string& out, std::int32_t value)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

}  // namespace

GameMap ReadGameMap(const std::string& mapFile)
{
    CTileMap tiles;
    if (!tiles.LoadMap(mapFile.c_str())) {
        throw CMapError(mapFile, "cannot be opened, or its size is not a grid the game can hold (1 to " +
                                     std::to_string(CTileMap::maxCells) + " cells)");
    }
    GameMap map;
    std::ifstream in(mapFile, std::ios::binary);
    map.title = ReadTitle(in);
    map.width = tiles.width;
    map.height = tiles.height;
    map.cells.assign(tiles.cells.get(), tiles.cells.get() + std::size_t(map.width) * std::size_t(map.height));
    return map;
}

void WriteGameMap(const GameMap& map, const std::string& mapFile)
{
    if (map.title.find_first_of("\r\n") != std::string::npos) {
        throw CMapError(mapFile, "the title holds a line break, but the map file's title is one line");
    }
    if (std::streamsize(map.title.size()) > CTileMap::titleLength) {
        throw CMapError(mapFile, "the title is " + std::to_string(map.title.size()) +
                                     " characters long; the game reads at most " +
                                     std::to_string(CTileMap::titleLength));
    }
    std::string text = map.title + "\n" + std::to_string(map.width) + " " + std::to_string(map.height) + "\n";
    text.reserve(text.size() + map.cells.size() * 12);
    for (std::size_t i = 0; i < map.cells.size(); ++i) {
        const MapCell& cell = map.cells[i];
        // Records two blanks apart, one map row a line, as in the default map.
        if (i % std::size_t(map.width) != 0) text += "  ";
        PutInt(text, cell.aux1);
        for (const std::int32_t value : {cell.tile, cell.aux3, cell.aux4}) {
            text += ' ';
            PutInt(text, value);
        }
        if ((i + 1) % std::size_t(map.width) == 0) text += '\n';
    }

    ReplaceFile(mapFile, text);
}

void ReplaceFile(const std::string& file, const std::string& text)
{
    // Beside the target, so that the rename stays on one file system.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        out.close();
        if (!out) {
            std::remove(part.c_str());
            throw CMapError(file, "cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) {
        std::remove(part.c_str());
        throw CMapError(file, "cannot be written: " + error.message());
    }
}
