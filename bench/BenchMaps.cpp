// Map builders for the route benchmarks: open ground, random walls, a maze
// and mixed terrain, with the corners always open.
#include "BenchMaps.h"

#include <array>
#include <random>

#include "gfx/TileMap.h"
#include "support/TestWorld.h"

namespace {

// Generates deterministic terrain for the route benchmarks and the queries planned over it. A
// request for a shared map builds it on first use through the same path as a fresh one: fill the
// tiles, shape them from a seeded generator, then spawn the planning unit. Queries are derived
// from the finished map, and unit 0 is moved to a query's start before planning. The shared maps
// live until the program ends, so whatever one benchmark does to a world is seen by the next.
constexpr unsigned kMapSeed = 20261218;
// Terrain classes of the benchmark type: 0 costs 1, 1 costs 0.5, 2 costs
// 0.25 and 3 is closed.
constexpr int kPlain = 0;
constexpr int kHalf = 1;
constexpr int kQuarter = 2;
constexpr int kWall = 3;

// Replaces the whole cell array, so it has to run before anything is carved or spawned on the map.
void FillTerrain(CTileMap& map, int width, int height, int terrain)
{
    map.width = width;
    map.height = height;
    map.cells = std::make_unique<MapCell[]>(std::size_t(width) * std::size_t(height));
    for (int i = 0; i < width * height; ++i) map.cells[std::size_t(i)] = MapCell{0, 0, 0, 0, -1, terrain};
}

void SetCell(CTileMap& map, int x, int y, int terrain) { map.CellAt(x, y)->terrain = terrain; }

/// A perfect maze: passages on the even tiles, walls knocked through by a
/// depth-first walk, so every open tile reaches every other by one way.
void CarveMaze(CTileMap& map, std::mt19937& random)
{
    // Rounding up counts the last even tile: width 5 gives 3 columns on tiles 0, 2 and 4, width
    // 512 gives 256 on tiles 0 to 510.
    const int columns = (map.width + 1) / 2;
    const int rows = (map.height + 1) / 2;
    std::vector<bool> seen(std::size_t(columns * rows), false);
    std::vector<std::array<int, 2>> stack{{0, 0}};
    seen[0] = true;
    SetCell(map, 0, 0, kPlain);
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The stack holds the way back to the start. A dead end is popped until a cell with an unseen
    // neighbour is on top, and the walk ends once the start itself is popped.
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        int options[4];
        int count = 0;
        for (int s = 0; s < 4; ++s) {
            const int nx = cx + steps[s][0], ny = cy + steps[s][1];
            if (nx >= 0 && ny >= 0 && nx < columns && ny < rows && !seen[std::size_t(ny * columns + nx)]) {
                options[count++] = s;
            }
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int s = options[random() % unsigned(count)];
        const int nx = cx + steps[s][0], ny = cy + steps[s][1];
        seen[std::size_t(ny * columns + nx)] = true;
        // Opens the tile between the two cells first: stepping right from cell (1, 1) clears tile
        // (3, 2), then the new cell's tile (4, 2).
        SetCell(map, 2 * cx + steps[s][0], 2 * cy + steps[s][1], kPlain);
        SetCell(map, 2 * nx, 2 * ny, kPlain);
        stack.push_back({nx, ny});
    }
}

void Build(BenchMap& map, int kind, int width, int height, unsigned seed)
{
    static const char* const names[BenchMap::kKindCount] = {"open256", "open1024", "walls30_512", "maze512",
                                                            "mixed512"};
    map.name = names[kind];
    AddType(map.world, {1.0f, 0.5f, 0.25f});
    CTileMap& tiles = *map.world.tileMap;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    FillTerrain(tiles, width, height, kind == BenchMap::kMaze512 ? kWall : kPlain);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (kind == BenchMap::kRandom512 && percent(random) < 30) SetCell(tiles, x, y, kWall);
            if (kind == BenchMap::kMixed512) {
                const int p = percent(random);
                // One draw picks the class: 10% wall, 30% quarter, 30% half and 30% plain, so 55
                // gives half cost.
                SetCell(tiles, x, y, p < 10 ? kWall : p < 40 ? kQuarter : p < 70 ? kHalf : kPlain);
            }
        }
    }
    if (kind == BenchMap::kMaze512) {
        CarveMaze(tiles, random);
    } else {
        // The random pass may have walled these tiles, so they are reopened after it, before the
        // unit is spawned on the first.
        SetCell(tiles, 0, 0, kPlain);
        SetCell(tiles, width - 1, height - 1, kPlain);
    }
    map.world.SpawnUnit(0, 0, 0);
}

}  // namespace

BenchMap& GetBenchMap(int kind)
{
    static std::unique_ptr<BenchMap> maps[BenchMap::kKindCount];
    static const int sizes[BenchMap::kKindCount] = {256, 1024, 512, 512, 512};
    // The kind indexes the arrays unchecked and must be below kKindCount.
    if (!maps[kind]) maps[kind] = MakeBenchMap(kind, sizes[kind], sizes[kind], kMapSeed + unsigned(kind));
    return *maps[kind];
}

std::unique_ptr<BenchMap> MakeBenchMap(int kind, int width, int height, unsigned seed)
{
    auto map = std::make_unique<BenchMap>();
    Build(*map, kind, width, height, seed);
    return map;
}

RouteQuery CornerQuery(const BenchMap& map)
{
    const CTileMap& tiles = *map.world.tileMap;
    // The maze's passages lie on even tiles, so its far corner is the last
    // even one.
    const bool maze = map.name.rfind("maze", 0) == 0;
    // Clearing the lowest bit turns 511 into 510 on a 512-wide maze. The maze is recognised by its
    // name's prefix, so renaming it in Build would break this.
    const int farX = maze ? (tiles.width - 1) & ~1 : tiles.width - 1;
    const int farY = maze ? (tiles.height - 1) & ~1 : tiles.height - 1;
    return RouteQuery{0, 0, farX, farY};
}

std::vector<RouteQuery> RandomQueries(const BenchMap& map, int count, unsigned seed)
{
    const CTileMap& tiles = *map.world.tileMap;
    const CUnitType& type = *map.world.unitTypes[0];
    std::mt19937 random(seed);
    const auto passable = [&](int x, int y) {
        return type.TerrainFactor(tiles.CellAt(x, y)->terrain) != kImpassable && tiles.CellAt(x, y)->occupant < 0;
    };
    const auto pick = [&](int& x, int& y) {
        // Redraws until the tile is open and unoccupied, so at least one such tile must exist.
        // Unit 0's current tile is excluded, which makes the queries depend on where it stands.
        do {
            x = int(random() % unsigned(tiles.width));
            y = int(random() % unsigned(tiles.height));
        } while (!passable(x, y));
    };
    std::vector<RouteQuery> queries(static_cast<std::size_t>(count));
    for (RouteQuery& q : queries) {
        pick(q.startX, q.startY);
        pick(q.goalX, q.goalY);
    }
    return queries;
}

CUnit& PlaceUnit(BenchMap& map, const RouteQuery& query)
{
    CUnit& unit = map.world.units[0];
    // The unit gives up its old tile before taking the new one, and the leftovers of the previous
    // plan are cleared so that each query starts alike.
    unit.Leave();
    unit.Place(query.startX, query.startY);
    unit.path.clear();
    unit.pathPos = -1;
    unit.blockedCells.clear();
    return unit;
}
