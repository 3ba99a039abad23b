// The default map. The tank starts at (5, 5) on the road out of the home
// base, the boat at (7, 7) in the harbour below it; the harbour opens by a
// channel into the lake of the south-west, and a river leads from the lake
// to the east edge under a one-tile bridge. Roads run to three outposts;
// forest, hills, rock ridges and the bridge make narrow places where units
// have to wait for each other or go round.
//
// The drawing gives one terrain per cell; the tiles blend them at the cell
// corners. Each corner takes the terrain that spreads furthest among the
// cells around it (water over beach, beach over grass), so a cell keeps its
// own class and shows the spreading terrain in the corners it shares with
// it. A terrain that is one cell wide only survives between two that
// spread less, which is why the drawing gives harbour and island two cells
// or more.
#include "MapDesign.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Blends.h"
#include "Noise.h"
#include "Terrain.h"

namespace {

// One letter per cell:
//   . grass   , meadow   = road    B bridge   P plaza   s sand
//   T forest  h hills    m mud     # rock     ~ shallow water
//   W deep water         r reef
const char* const kDrawing[kMapSize] = {
    "............TTT.........................",
    ".PPPP......TTTTT............hh..........",
    ".PPPP......TTTTT...........hhhh#....PPP.",
    ".PPPP......TTTTT..........hhhhhh#...PPP.",
    ".PPPP.......TTT............hhh......PPP.",
    "...==================================...",
    "...=...~~~..........=............=......",
    "...=.s~~~~~s........=.....T......=.#....",
    "...=.s~WWW~s........=...TTTTT....=.#....",
    "...=.s~WWW~s........=..TTTTTTT...=.#....",
    "..T=.s~~W~~s........=..TTTTTTT...=.#....",
    ".TT=.ss~W~ss.h......=.TTTTTTTTT..=.#,,,.",
    "TTT=..s~W~sshhh..PPP=..TTTTTTT...=..,,,.",
    ".TT=..s~W~ssh#hh.PPP=..TTTTTTT...=..,,,.",
    "..T=..s~W~sshhh..PPP=...TTTTT....=......",
    "...=..s~W~s..h......=.....T.hhh..=...T..",
    "...=..s~W~s.........=......hhhhh.=.TTTTT",
    "...=..s~W~s.........=.....hhhhhhh=.TTTTT",
    "...=..s~W~s.........=..,..#hhhhhh=TTTTTT",
    ".PPPP.s~W~s.........=.,,,.h####hh=.TTTTT",
    ".PPPP.s~W~ssss......=,,,,,.hhhhh.=.TTTTT",
    ".PPPPsss~~~~~sss..PPPP,,,...hhh..=...T..",
    "....ss~~~~~~~~~ss.PPPP.,.........=......",
    "...s~~~~WWWWW~~~~sPPPP...........=......",
    "..ss~~WWWWWWWWr~~ss..............=......",
    "..s~~WWWWWWWWWWr~~sssssss......ss=ssssss",
    ".ss~~WWWWWWWWWWW~~~~~~~~~ssssss~~B~~~~~~",
    ".s~~WWWWWWWWWWWWW~~ssssss~~~~~~ss=ssssss",
    ".s~~WWWWWWWWWWWWW~~s.....ssssss..=......",
    ".s~~WWWWsssWWWWWW~~s...mmm.......=......",
    ".s~~WWWWsssWWWWWW~~ss..mmm.......=......",
    ".s~~WWWWsssWWWWWW~~~ss.mmm.......=......",
    ".ss~~WWWWWWWWWWWW~~~~s...........=......",
    "..s~rWWWWWWWWWWWWWW~~s...T....PPP=PPP...",
    "..ss~~WWWWWWWWWWWWWW~~sTTTTT..PPP=PPP...",
    "...s~~~~WWWWW~~WWWWW~s.TTTTT..PPP=PPP...",
    "....ss~~~~~~~~~WWWWW~sTTTTTTT.PPP=PPP...",
    ".....sss~~~~~ss~WWW~ss.TTTTT.....=......",
    ".......ssssssssss~sss..TTTTT.....=......",
    ".................s.......T.......=......",
};

constexpr const char* kLetters = ".,=BPsThm#~Wr";
constexpr TerrainRow kLetterRows[] = {kGrass, kMeadow, kRoad, kBridge, kPlaza, kSand, kForest,
                                      kHills, kMud,    kRock, kShallow, kDeep, kReef};

/// Share of the cells of a plain row that show one of its four plain tiles.
constexpr float kPlainShare = 0.6f;
constexpr int kPlainTiles = 4;
constexpr std::uint32_t kVariantSeed = 2024;

char LetterAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) return ' ';
    return kDrawing[y][x];
}

bool Drivable(char letter)
{
    return letter == '=' || letter == 'B' || letter == 'P';
}

int RoadLinks(int x, int y)
{
    return (Drivable(LetterAt(x, y - 1)) ? kLinkNorth : 0) | (Drivable(LetterAt(x + 1, y)) ? kLinkEast : 0) |
           (Drivable(LetterAt(x, y + 1)) ? kLinkSouth : 0) | (Drivable(LetterAt(x - 1, y)) ? kLinkWest : 0);
}

TerrainRow RowOf(char letter)
{
    const char* found = std::strchr(kLetters, letter);
    return found && *found != '\0' ? kLetterRows[found - kLetters] : kTerrainRows;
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

/// The terrain of the corner at the top-left of cell (x, y), which the
/// cells (x - 1, y - 1), (x, y - 1), (x - 1, y) and (x, y) share. A road
/// keeps grass on every corner it touches, so its verges meet the grass
/// beside the road, except where it runs into a plaza or onto a bridge.
TerrainRow SpreadCorner(int x, int y)
{
    TerrainRow best = kTerrainRows;
    bool road = false, joint = false;
    for (const int dy : {-1, 0})
        for (const int dx : {-1, 0}) {
            const TerrainRow row = RowOf(LetterAt(x + dx, y + dy));
            if (row == kTerrainRows) continue;
            road = road || row == kRoad;
            joint = joint || row == kPlaza || row == kBridge;
            const TerrainRow corner = CornerTerrain(row);
            if (best == kTerrainRows || SpreadRank(corner) > SpreadRank(best)) best = corner;
        }
    return road && !joint ? kGrass : best;
}

/// Cells drawn with their own tiles whatever their corners hold.
bool KeepsOwnTile(TerrainRow row)
{
    return row == kRoad || row == kBridge || row == kReef;
}

constexpr int kCornerSpan = kMapSize + 1;

/// The terrain of every cell corner, (kMapSize + 1) squared of them.
class CCorners
{
public:
    CCorners()
    {
        for (int y = 0; y < kCornerSpan; ++y)
            for (int x = 0; x < kCornerSpan; ++x) corners[std::size_t(y * kCornerSpan + x)] = SpreadCorner(x, y);
    }

    /// The corner terrains of cell (x, y): north-west, north-east,
    /// south-west, south-east.
    std::array<TerrainRow, 4> Of(int x, int y) const
    {
        const std::size_t nw = std::size_t(y * kCornerSpan + x);
        return {corners[nw], corners[nw + 1], corners[nw + kCornerSpan], corners[nw + kCornerSpan + 1]};
    }

    /// The tile of a cell of terrain own: the transition tile of own and
    /// the other terrain on its corners that pairs with own and holds the
    /// most of them (the one that spreads further on a tie). Corners of a
    /// third terrain show own, which leaves a small step at that corner
    /// only. -1 (the plain tile) when no corner holds such a terrain or all
    /// four do.
    int TileAt(TerrainRow own, int x, int y) const
    {
        constexpr int kBits[] = {kCornerNorthWest, kCornerNorthEast, kCornerSouthWest, kCornerSouthEast};
        const std::array<TerrainRow, 4> cell = Of(x, y);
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
        int otherMask = 0;
        for (std::size_t i = 0; i < cell.size(); ++i)
            if (cell[i] == other) otherMask |= kBits[i];
        if (const int blend = FindBlend(own, other); blend >= 0)
            return own * kTilesPerRow + BlendColumn(blend, otherMask);
        return other * kTilesPerRow + BlendColumn(FindBlend(other, own), kAllCorners & ~otherMask);
    }

private:
    std::array<TerrainRow, std::size_t(kCornerSpan) * kCornerSpan> corners;
};

/// The sheet column for a cell: road and bridge tiles follow their links,
/// others pick a variant, mostly a plain one.
int ColumnAt(TerrainRow row, int x, int y)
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

}  // namespace

std::string MakeMapFile()
{
    std::string text = "Dunmarch default map: home base north-west, lake south-west, river east\n";
    text += std::to_string(kMapSize) + " " + std::to_string(kMapSize) + "\n";
    // Every row is measured before any cell looks at its neighbours' letters.
    for (const char* line : kDrawing)
        if (std::strlen(line) != std::size_t(kMapSize)) return {};
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            if (RowOf(kDrawing[y][x]) == kTerrainRows) return {};
    CCorners corners;
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const TerrainRow row = RowOf(kDrawing[y][x]);
            const int blend = KeepsOwnTile(row) ? -1 : corners.TileAt(row, x, y);
            const int tile = blend >= 0 ? blend : row * kTilesPerRow + ColumnAt(row, x, y);
            text += (x ? "  0 " : "0 ") + std::to_string(tile) + " 0 0";
        }
        text += "\n";
    }
    return text;
}
