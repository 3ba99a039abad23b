// Turning a map drawn as text into the map file: every cell gets a tile
// of its terrain's row, a road or bridge the one for its links, any other
// cell a variant, mostly a plain one, or a transition tile.
//
// The drawing gives one terrain per cell; the tiles blend them at the cell
// corners. Each corner takes the terrain that spreads furthest among the
// cells around it (water over beach, beach over grass), so a cell keeps its
// own class and shows the spreading terrain in the corners it shares with
// it. A terrain that is one cell wide only survives between two that
// spread less, which is why the drawings give harbours and islands two
// cells or more; where a third terrain meets a cell, its corner shows the
// cell's own terrain, a small step at that corner only.
#include "MapDesign.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Blends.h"
#include "Noise.h"
#include "Terrain.h"

namespace {

// The letters of MapDrawings.h and the rows they stand for.
constexpr const char* kLetters = ".,=BPsThm#~Wr";
constexpr TerrainRow kLetterRows[] = {kGrass, kMeadow, kRoad, kBridge, kPlaza, kSand, kForest,
                                      kHills, kMud,    kRock, kShallow, kDeep, kReef};

/// Share of the cells of a plain row that show one of its four plain tiles.
constexpr float kPlainShare = 0.6f;
constexpr int kPlainTiles = 4;
constexpr std::uint32_t kVariantSeed = 2024;

bool Drivable(char letter)
{
    return letter == '=' || letter == 'B' || letter == 'P';
}

/// Which terrain wins a corner that cells of different terrains share, from
/// the one that is spread over to the one that spreads: every pair of
/// Blends.h has its lower terrain lower here.
constexpr TerrainRow kSpreadOrder[] = {kGrass, kMeadow, kMud,  kPlaza,   kSand,
                                       kForest, kHills, kRock, kShallow, kDeep};

int SpreadRank(TerrainRow row)
{
    for (int rank = 0; rank < int(std::size(kSpreadOrder)); ++rank)
        if (kSpreadOrder[rank] == row) return rank;
    return -1;
}

/// The terrain a cell gives the corners it touches: roads lie on grass,
/// bridges and reefs in shallow water.
TerrainRow CornerTerrain(TerrainRow row)
{
    if (row == kRoad) return kGrass;
    if (row == kBridge || row == kReef) return kShallow;
    return row;
}

/// Cells drawn with their own tiles whatever their corners hold.
bool KeepsOwnTile(TerrainRow row)
{
    return row == kRoad || row == kBridge || row == kReef;
}

/// A drawing's cells with the terrain of every cell corner.
class CDrawnMap
{
public:
    /// Takes a drawing whose rows all hold width known letters.
    explicit CDrawnMap(const MapDrawing& drawing)
        : drawing(drawing), span(drawing.width + 1), corners(std::size_t(span) * std::size_t(drawing.height + 1))
    {
        for (int y = 0; y <= drawing.height; ++y)
            for (int x = 0; x <= drawing.width; ++x) corners[std::size_t(y * span + x)] = SpreadCorner(x, y);
    }

    /// The tile of cell (x, y).
    int TileAt(int x, int y) const
    {
        const TerrainRow row = LetterRow(LetterAt(x, y));
        const int blend = KeepsOwnTile(row) ? -1 : BlendTileAt(row, x, y);
        return blend >= 0 ? blend : row * kTilesPerRow + ColumnAt(row, x, y);
    }

private:
    char LetterAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= drawing.width || y >= drawing.height) return ' ';
        return drawing.rows[y][x];
    }

    int RoadLinks(int x, int y) const
    {
        return (Drivable(LetterAt(x, y - 1)) ? kLinkNorth : 0) | (Drivable(LetterAt(x + 1, y)) ? kLinkEast : 0) |
               (Drivable(LetterAt(x, y + 1)) ? kLinkSouth : 0) | (Drivable(LetterAt(x - 1, y)) ? kLinkWest : 0);
    }

    /// The terrain of the corner at the top-left of cell (x, y), which the
    /// cells (x - 1, y - 1), (x, y - 1), (x - 1, y) and (x, y) share. A road
    /// keeps grass on every corner it touches, so its verges meet the grass
    /// beside the road, except where it runs into a plaza or onto a bridge.
    TerrainRow SpreadCorner(int x, int y) const
    {
        TerrainRow best = kTerrainRows;
        bool road = false, joint = false;
        for (const int dy : {-1, 0})
            for (const int dx : {-1, 0}) {
                const TerrainRow row = LetterRow(LetterAt(x + dx, y + dy));
                if (row == kTerrainRows) continue;
                road = road || row == kRoad;
                joint = joint || row == kPlaza || row == kBridge;
                const TerrainRow corner = CornerTerrain(row);
                if (best == kTerrainRows || SpreadRank(corner) > SpreadRank(best)) best = corner;
            }
        return road && !joint ? kGrass : best;
    }

    /// The corner terrains of cell (x, y): north-west, north-east,
    /// south-west, south-east.
    std::array<TerrainRow, 4> CornersOf(int x, int y) const
    {
        const std::size_t nw = std::size_t(y * span + x);
        const std::size_t below = nw + std::size_t(span);
        return {corners[nw], corners[nw + 1], corners[below], corners[below + 1]};
    }

    /// The transition tile of a cell of terrain own: the one of own and the
    /// other terrain on its corners that pairs with own and holds the most
    /// of them (the one that spreads further on a tie). Corners of a third
    /// terrain show the other one where the two meet, else own. -1 (a
    /// plain tile) when no corner holds such a terrain or all four do.
    int BlendTileAt(TerrainRow own, int x, int y) const
    {
        constexpr int kBits[] = {kCornerNorthWest, kCornerNorthEast, kCornerSouthWest, kCornerSouthEast};
        const std::array<TerrainRow, 4> cell = CornersOf(x, y);
        TerrainRow other = own;
        int otherCount = 0;
        for (const TerrainRow candidate : cell) {
            if (candidate == own || (FindBlend(own, candidate) < 0 && FindBlend(candidate, own) < 0)) continue;
            const int count = int(std::count(cell.begin(), cell.end(), candidate));
            if (count > otherCount || (count == otherCount && SpreadRank(candidate) > SpreadRank(other))) {
                other = candidate;
                otherCount = count;
            }
        }
        if (otherCount == 0 || otherCount == int(cell.size())) return -1;
        // A third terrain that meets the other one shows it in its corner,
        // which comes closer to the neighbours than a corner of own would,
        // as long as own keeps a corner.
        int otherMask = 0, meetingMask = 0;
        for (std::size_t i = 0; i < cell.size(); ++i) {
            if (cell[i] == other) otherMask |= kBits[i];
            else if (cell[i] != own && (FindBlend(other, cell[i]) >= 0 || FindBlend(cell[i], other) >= 0))
                meetingMask |= kBits[i];
        }
        if ((otherMask | meetingMask) != kAllCorners) otherMask |= meetingMask;
        if (const int blend = FindBlend(own, other); blend >= 0)
            return own * kTilesPerRow + BlendColumn(blend, otherMask);
        return other * kTilesPerRow + BlendColumn(FindBlend(other, own), kAllCorners & ~otherMask);
    }

    /// The plain column for a cell: road and bridge tiles follow their
    /// links, others pick a variant, mostly a plain one.
    int ColumnAt(TerrainRow row, int x, int y) const
    {
        const float pick = HashUnit(std::uint32_t(x), std::uint32_t(y), kVariantSeed);
        const int other = int(HashUnit(std::uint32_t(y), std::uint32_t(x), kVariantSeed) * float(kPlainColumns));
        if (row == kRoad) {
            const int column = RoadColumn(RoadLinks(x, y));
            if (pick > 0.85f && column == RoadColumn(kLinkEast | kLinkWest)) return kRoadWornEastWest;
            if (pick > 0.85f && column == RoadColumn(kLinkNorth | kLinkSouth)) return kRoadWornNorthSouth;
            return column;
        }
        if (row == kBridge) {
            const bool northSouth = (RoadLinks(x, y) & (kLinkNorth | kLinkSouth)) != 0;
            return (other & ~1) | (northSouth ? kBridgeNorthSouth : kBridgeEastWest);
        }
        if (pick < kPlainShare) return int(pick / kPlainShare * kPlainTiles);
        return kPlainTiles + other % (kPlainColumns - kPlainTiles);
    }

    const MapDrawing& drawing;
    int span;                         ///< corners in one row: width + 1
    std::vector<TerrainRow> corners;  ///< (width + 1) x (height + 1), row by row
};

}  // namespace

TerrainRow LetterRow(char letter)
{
    const char* found = std::strchr(kLetters, letter);
    return found && *found != '\0' ? kLetterRows[found - kLetters] : kTerrainRows;
}

std::optional<GameMap> MakeGameMap(const MapDrawing& drawing)
{
    if (drawing.width < 1 || drawing.height < 1) return std::nullopt;
    // Every letter is checked before any cell looks at its neighbours'.
    for (int y = 0; y < drawing.height; ++y) {
        if (std::strlen(drawing.rows[y]) != std::size_t(drawing.width)) return std::nullopt;
        for (int x = 0; x < drawing.width; ++x)
            if (LetterRow(drawing.rows[y][x]) == kTerrainRows) return std::nullopt;
    }
    const CDrawnMap drawn(drawing);
    GameMap map;
    map.title = drawing.title;
    map.width = drawing.width;
    map.height = drawing.height;
    for (int y = 0; y < drawing.height; ++y)
        for (int x = 0; x < drawing.width; ++x) {
            const int tile = drawn.TileAt(x, y);
            map.cells.push_back(MapCell{0, tile, 0, 0, -1, tile / kTilesPerRow});
        }
    return map;
}
