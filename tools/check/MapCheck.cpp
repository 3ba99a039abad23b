// Checking the map: both tile sheets, the map file's size and records, the
// tiles and terrain classes of its cells, and the tiles the creation
// buttons put their units on.
#include <iterator>
#include <sstream>
#include <vector>

#include "check/Checks.h"
#include "check/KeyedFile.h"
#include "check/SheetCheck.h"
#include "defs/KeyedText.h"
#include "gfx/TileMap.h"
#include "ui/ScreenBuilder.h"
#include "world/SheetKey.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// Values in one cell record.
constexpr int kRecordValues = 4;

std::string Tile(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

/// The line of every cell record of the map file, read with the game's map
/// integer reader; records that the file does not hold get none.
struct MapRecords
{
    int sizeLine = 0;            ///< line of the height value
    int lastLine = 0;            ///< the file's last line read
    std::vector<int> lines;      ///< line of each whole record, in grid order
};

/// Where in reads next: the end of the text once a value ran up to it,
/// where a stream at its end tells no position. (A copy of the text, once
/// at the end: the browser build's library has no view() of it.)
std::streampos PositionIn(std::istringstream& in)
{
    const std::streampos position = in.tellg();
    return position == std::streampos(-1) ? std::streampos(std::streamoff(in.str().size())) : position;
}

MapRecords ReadRecordLines(CKeyedFile& file, std::size_t cells)
{
    MapRecords records;
    // Read from memory: every value's line needs the stream's position,
    // which a file stream asks the system for on each call.
    std::istream& stream = file.Stream();
    stream.clear();
    stream.seekg(0);
    std::istringstream in(std::string(std::istreambuf_iterator<char>(stream), {}));
    in.ignore(CTileMap::titleLength + 1, '\n');
    std::int32_t value = 0;
    ExtractInt(in, value);
    ExtractInt(in, value);
    in.clear();
    // The end of the last value read; its line is looked up once, at the end.
    std::streampos lastEnd = PositionIn(in);
    records.sizeLine = file.LineBefore(lastEnd);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        int line = 0;
        for (int i = 0; i < kRecordValues; ++i) {
            if (!ExtractInt(in, value)) {
                records.lastLine = file.LineBefore(lastEnd);
                return records;
            }
            lastEnd = PositionIn(in);
            if (i == 0) line = file.LineBefore(lastEnd);
        }
        records.lines.push_back(line);
    }
    records.lastLine = file.LineBefore(lastEnd);
    return records;
}

void CheckCells(CKeyedFile& file, const CTileMap& map, const MapRecords& records)
{
    for (std::size_t cell = 0; cell < records.lines.size(); ++cell) {
        const int x = int(cell % std::size_t(map.width));
        const int y = int(cell / std::size_t(map.width));
        const MapCell& at = *map.CellAt(x, y);
        // Made only for a cell that is reported: a large map has millions.
        auto tile = [&]() { return "cell " + Tile(x, y) + ": tile " + std::to_string(at.tile); };
        if (at.tile < 0 || at.tile >= map.frameCount) {
            file.Report(records.lines[cell], Severity::error,
                        tile() + " lies outside the tile sheet (0 to " + std::to_string(map.frameCount - 1) +
                            "), so the cell is drawn with the frame drawn before it");
        } else if (at.terrain < 0 || at.terrain >= kTerrainClasses) {
            file.Report(records.lines[cell], Severity::error,
                        tile() + " has terrain class " + std::to_string(at.terrain) +
                            ", outside 0 to 15: no unit can enter it");
        }
    }
}

void CheckSpawnTiles(const CheckContext& context, CKeyedFile& file, CWorld& world, const MapRecords& records)
{
    const CTileMap& map = *world.tileMap;
    for (const SpawnPoint& spawn : kSpawnPoints) {
        const std::string where = "the tile " + Tile(spawn.tileX, spawn.tileY) + " of the button \"" + spawn.button + "\"";
        const MapCell* cell = map.CellAt(spawn.tileX, spawn.tileY);
        if (!cell) {
            file.Report(records.sizeLine, Severity::error,
                        where + " lies outside the " + std::to_string(map.width) + " x " +
                            std::to_string(map.height) + " map: the button makes no unit");
            continue;
        }
        const CUnitType* type = world.GetType(spawn.typeIndex);
        // An empty entry within the list is reported with the list.
        if (!type && std::size_t(spawn.typeIndex) >= world.unitTypes.size()) {
            context.findings.Add(context.Name(kWorldFile), 0, Severity::error,
                                 "the button \"" + std::string(spawn.button) + "\" makes unit type " +
                                     std::to_string(spawn.typeIndex) + ", which is not loaded");
            continue;
        }
        if (type && type->TerrainFactor(cell->terrain) == kImpassable) {
            const std::size_t index = std::size_t(spawn.tileY) * std::size_t(map.width) + std::size_t(spawn.tileX);
            file.Report(index < records.lines.size() ? records.lines[index] : records.lastLine, Severity::error,
                        where + " has terrain class " + std::to_string(cell->terrain) + ", closed to unit type " +
                            std::to_string(spawn.typeIndex) + " (\"" + type->name + "\"): the button makes no unit");
        }
    }
}

}  // namespace

void CheckMap(const CheckContext& context, CWorld& world, const char* mapFile)
{
    const SheetLayout tiles{kFirstTile, kLastTile, kTilePixels, kTilePixels, false};
    const SheetLayout miniTiles{kFirstTile, kLastTile, kMiniTilePixels, kMiniTilePixels, false};
    CheckSheet(context.findings, NamedAt{context.Name(kTileSheet), 0}, kTileSheet, tiles, false);

    CKeyedFile file(mapFile, context.Name(mapFile), context.findings);
    if (!file.IsOpen()) {
        file.Report(0, Severity::error, "cannot be opened: the map is empty");
    } else {
        // The world's map, loaded as the screen builder loads it.
        CTileMap& map = *world.tileMap;
        map.Load(kTileSheet, tiles.firstFrame, tiles.lastFrame, tiles.frameWidth, tiles.frameHeight, false);
        const bool loaded = map.LoadMap(mapFile);
        const std::size_t cells = std::size_t(map.width) * std::size_t(map.height);
        const MapRecords records = ReadRecordLines(file, cells);
        if (!loaded) {
            file.Report(records.sizeLine, Severity::error,
                        "the map size is not a grid the game can hold (1 to " + std::to_string(CTileMap::maxCells) +
                            " cells): the map is empty");
        } else if (records.lines.size() < cells) {
            file.Report(records.lastLine, Severity::error,
                        "the map is " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                            " cells, but the file holds only " + std::to_string(records.lines.size()) +
                            " whole records: the cells after them show tile 0");
        }
        // Without a tile sheet no cell has a terrain class, which is
        // reported with the sheet.
        if (map.surface) CheckCells(file, map, records);
        CheckSpawnTiles(context, file, world, records);
    }
    CheckSheet(context.findings, NamedAt{context.Name(kMiniTileSheet), 0}, kMiniTileSheet, miniTiles, false);
}
