// The default map. The tank starts at (5, 5) on the road out of the home
// base, the boat at (7, 7) in the harbour below it; the harbour opens by a
// channel into the lake of the south-west, and a river leads from the lake
// to the east edge under a one-tile bridge. Roads run to three outposts;
// forest, hills, rock ridges and the bridge make narrow places where units
// have to wait for each other or go round.
#include "MapDesign.h"

#include <cstdint>
#include <cstring>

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
    "...=..s~~~s.........=............=......",
    "...=.s~WWW~s........=.....T......=.#....",
    "...=.s~WWW~s........=...TTTTT....=.#....",
    "...=.s~WWW~s........=..TTTTTTT...=.#....",
    "..T=..s~~~s.........=..TTTTTTT...=.#....",
    ".TT=..s~W~s..h......=.TTTTTTTTT..=.#,,,.",
    "TTT=T.s~W~s.hhh..PPP=..TTTTTTT...=..,,,.",
    ".TT=..s~W~shh#hh.PPP=..TTTTTTT...=..,,,.",
    "..T=..s~W~s.hhh..PPP=...TTTTT....=......",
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
    ".s~~WWWWWsWWWWWWW~~s.....ssssss..=......",
    ".s~~WWWWsTsWWWWWW~~s...mmm.......=......",
    ".s~~WWWsTTTsWWWWW~~ss..mmm.......=......",
    ".s~~WWWWsTsWWWWWW~~~ss.mmm.......=......",
    ".ss~~WWWWsWWWWWW~~~~~s...........=......",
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

/// The sheet column for a cell: road and bridge tiles follow their links,
/// others pick a variant, mostly a plain one.
int ColumnAt(TerrainRow row, int x, int y)
{
    const float pick = HashUnit(std::uint32_t(x), std::uint32_t(y), kVariantSeed);
    const int other = int(HashUnit(std::uint32_t(y), std::uint32_t(x), kVariantSeed) * float(kTilesPerRow));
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
    return kPlainTiles + other % (kTilesPerRow - kPlainTiles);
}

}  // namespace

std::optional<GameMap> MakeDefaultMap()
{
    GameMap map;
    map.title = "Dunmarch default map: home base north-west, lake south-west, river east";
    map.width = kMapSize;
    map.height = kMapSize;
    for (int y = 0; y < kMapSize; ++y) {
        if (std::strlen(kDrawing[y]) != std::size_t(kMapSize)) return std::nullopt;
        for (int x = 0; x < kMapSize; ++x) {
            const char* found = std::strchr(kLetters, kDrawing[y][x]);
            if (!found || *found == '\0') return std::nullopt;
            const TerrainRow row = kLetterRows[found - kLetters];
            map.cells.push_back(MapCell{0, row * kTilesPerRow + ColumnAt(row, x, y), 0, 0, -1, row});
        }
    }
    return map;
}
