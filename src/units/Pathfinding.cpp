// Route planning: a uniform-cost search run backwards from the goal over the
// eight neighbours of each tile, with the unit type's step cost.
//
// The search is laid out for speed; every route stays the same, tie for tie:
// - its arrays carry a one-tile border that counts as settled, so the
//   neighbour loop needs no bounds tests;
// - a tile's settled flag and came-from code share one byte, which leaves
//   room, within the 6 bytes a tile, for the tile's terrain class copied from
//   the map in one pass, so the loop never touches the 24-byte map cells;
// - for a type whose step cost is the standard one, the costs come from a
//   table worked out with StepCost's own arithmetic instead of one virtual
//   call per neighbour; a type with a StepCost of its own gets it called.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>

#include "gfx/TileMap.h"
#include "units/Directions.h"
#include "units/PathHeap.h"
#include "units/StepCost.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// Bits of a tile's state byte: the came-from code below the settled flag.
constexpr std::uint8_t kCameFromBits = 0x0f;
constexpr std::uint8_t kSettled = 0x10;

/// Terrain classes with a factor, then one slot for every class without.
constexpr int kFactorSlots = kTerrainClasses + 1;
constexpr std::uint8_t kNoFactorSlot = kTerrainClasses;

/// The neighbour order of an expansion: rows top to bottom, each left to
/// right. The order decides ties, so it must stay.
constexpr int kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

/// An open-list record: 8 bytes instead of PathNode's 12, the tile as its
/// index in the bordered arrays.
struct OpenTile
{
    std::uint32_t tile;
    float cost;
};

/// The per-search arrays over the map with its border: 6 bytes a tile.
struct SearchGrid
{
    std::size_t pitch = 0;                     ///< map width + 2
    std::unique_ptr<float[]> cost;             ///< best cost from the goal; kImpassable: unreached
    std::unique_ptr<std::uint8_t[]> state;     ///< settled flag and came-from code
    std::unique_ptr<std::uint8_t[]> terrain;   ///< the cell's factor slot

    std::size_t At(int x, int y) const { return (std::size_t(y) + 1) * pitch + std::size_t(x) + 1; }
    int X(std::size_t tile) const { return int(tile % pitch) - 1; }
    int Y(std::size_t tile) const { return int(tile / pitch) - 1; }

    /// Allocates the arrays, marks the border settled and copies the
    /// terrain; false when they do not fit in memory or in an OpenTile.
    bool Allocate(const CTileMap& map)
    {
        constexpr std::size_t kBytesPerTile = sizeof(float) + 2;
        const std::size_t width = std::size_t(map.width);
        const std::size_t height = std::size_t(map.height);
        pitch = width + 2;
        const std::size_t rows = height + 2;
        if (rows > std::numeric_limits<std::size_t>::max() / pitch) return false;
        const std::size_t tiles = pitch * rows;
        if (tiles > std::numeric_limits<std::size_t>::max() / kBytesPerTile) return false;
        if (tiles > std::numeric_limits<std::uint32_t>::max()) return false;
        cost.reset(new (std::nothrow) float[tiles]);
        state.reset(new (std::nothrow) std::uint8_t[tiles]);
        terrain.reset(new (std::nothrow) std::uint8_t[tiles]);
        if (!cost || !state || !terrain) return false;

        std::fill_n(cost.get(), tiles, kImpassable);
        std::memset(state.get(), kSettled, pitch);
        std::memset(state.get() + (rows - 1) * pitch, kSettled, pitch);
        for (std::size_t y = 0; y < height; ++y) {
            std::uint8_t* stateRow = state.get() + (y + 1) * pitch;
            std::uint8_t* terrainRow = terrain.get() + (y + 1) * pitch;
            const MapCell* cells = map.cells.get() + y * width;
            stateRow[0] = kSettled;
            stateRow[width + 1] = kSettled;
            std::memset(stateRow + 1, 0, width);
            for (std::size_t x = 0; x < width; ++x) {
                const std::int32_t t = cells[x].terrain;
                terrainRow[x + 1] = t >= 0 && t < kTerrainClasses ? std::uint8_t(t) : kNoFactorSlot;
            }
        }
        return true;
    }
};

/// The standard step costs of one type, for every pair of factor slots,
/// straight and diagonal: the very values CUnitType::StepCost gives.
struct StepTable
{
    explicit StepTable(const CUnitType& type)
    {
        float factors[kFactorSlots];
        for (int s = 0; s < kFactorSlots; ++s) {
            factors[s] = type.TerrainFactor(s < kTerrainClasses ? s : CTileMap::noTerrain);
        }
        for (int diagonal = 0; diagonal < 2; ++diagonal) {
            for (int from = 0; from < kFactorSlots; ++from) {
                for (int to = 0; to < kFactorSlots; ++to) {
                    cost[diagonal][from][to] = TerrainStepCost(1 + diagonal, factors[from], factors[to]);
                }
            }
        }
    }

    float cost[2][kFactorSlots][kFactorSlots];
};

/// Step costs from the table. In avoiding mode StepCost asks CheckCell
/// about the expanded tile on every call, which only the first call can
/// change, so one call per expansion gives the same costs and list.
struct TableCosts
{
    /// The expanded tile's rows of the table, straight and diagonal.
    struct From
    {
        const float* straight;
        const float* diagonal;
    };

    const SearchGrid& grid;
    const StepTable table;
    CUnit& unit;
    const bool avoiding;

    From Begin(std::size_t tile) const
    {
        const std::uint8_t slot = grid.terrain[tile];
        return From{table.cost[0][slot], table.cost[1][slot]};
    }

    /// False when every step from the tile costs kImpassable.
    bool Open(std::size_t tile) const { return !avoiding || unit.CheckCell(grid.X(tile), grid.Y(tile)); }

    float Step(const From& from, std::size_t to, int k) const
    {
        const bool diagonal = kNeighbourDx[k] != 0 && kNeighbourDy[k] != 0;
        return (diagonal ? from.diagonal : from.straight)[grid.terrain[to]];
    }
};

/// Step costs from the type's own StepCost, one call per neighbour.
struct CalledCosts
{
    struct From
    {
        int x;
        int y;
    };

    const SearchGrid& grid;
    CUnitType& type;
    CUnit& unit;

    From Begin(std::size_t tile) const { return From{grid.X(tile), grid.Y(tile)}; }
    bool Open(std::size_t) const { return true; }
    float Step(const From& from, std::size_t, int k) const
    {
        return type.StepCost(from.x, from.y, from.x + kNeighbourDx[k], from.y + kNeighbourDy[k], &unit);
    }
};

/// Runs the search from goal until start is settled; false when the open
/// list runs empty first.
template <class Costs>
bool Search(SearchGrid& grid, std::size_t goal, std::size_t start, const Costs& costs)
{
    const std::ptrdiff_t pitch = std::ptrdiff_t(grid.pitch);
    std::ptrdiff_t offsets[8];
    std::uint8_t cameFrom[8];
    for (int k = 0; k < 8; ++k) {
        offsets[k] = kNeighbourDy[k] * pitch + kNeighbourDx[k];
        cameFrom[k] = std::uint8_t(CUnit::StepDirection(-kNeighbourDx[k], -kNeighbourDy[k]));
    }
    float* cost = grid.cost.get();
    std::uint8_t* state = grid.state.get();

    CPathHeapOf<OpenTile> open;
    cost[goal] = 0.0f;
    state[goal] = kNoStep;
    open.Push({std::uint32_t(goal), 0.0f});

    // The start is tested before each pop, so it is itself expanded in the
    // pass that settles it and the loop ends at the next test.
    while (!(state[start] & kSettled)) {
        OpenTile node{};
        do {
            if (open.Empty()) return false;
            node = open.Pop();
        } while (state[node.tile] & kSettled);

        const std::size_t here = node.tile;
        state[here] |= kSettled;
        const double hereCost = cost[here];
        const typename Costs::From from = costs.Begin(here);
        int usable = -1;  // whether steps from here can be used; asked at the first unsettled neighbour
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const std::size_t next = std::size_t(std::ptrdiff_t(here) + offsets[k]);
            if (state[next] & kSettled) continue;
            if (usable < 0) usable = costs.Open(here) ? 1 : 0;
            if (!usable) break;
            // Compared in double before rounding: an equal sum never
            // replaces the route that got there first.
            const double sum = hereCost + double(costs.Step(from, next, k));
#ifdef DUNMARCH_ROUNDED_TIE
            // A test build only, with another tie rule: the sum is rounded
            // as it is stored before the comparison, so that a route equal
            // to the first one as stored never replaces it, to show that a
            // replay notices the routes this changes.
            if (!(float(sum) < cost[next])) continue;
#else
            if (!(sum < double(cost[next]))) continue;
#endif
            cost[next] = float(sum);
            state[next] = cameFrom[k];
            open.Push({std::uint32_t(next), cost[next]});
        }
    }
    return true;
}

}  // namespace

int CUnit::StepDirection(int dx, int dy)
{
    if (dx < 0) return dy > 0 ? 0 : dy < 0 ? 6 : 7;
    if (dx > 0) return dy > 0 ? 2 : dy < 0 ? 4 : 3;
    return dy > 0 ? 1 : dy < 0 ? 5 : kNoStep;
}

bool CUnit::FindPath(int goalX, int goalY, int startX, int startY)
{
    this->goalX = goalX;
    this->goalY = goalY;

    const CTileMap* map = world->tileMap;
    CUnitType* type = world->GetType(typeIndex);
    if (!type || !map->Contains(goalX, goalY) || !map->Contains(startX, startY)) return false;

    SearchGrid grid;
    if (!grid.Allocate(*map)) return false;
    const std::size_t start = grid.At(startX, startY);
    const std::size_t goal = grid.At(goalX, goalY);

    // Only the plain unit type is known to keep the standard step cost; any
    // type derived from it may have its own.
    bool found = false;
    if (typeid(*type) == typeid(CUnitType)) {
        found = Search(grid, goal, start, TableCosts{grid, StepTable(*type), *this, !blockedCells.empty()});
    } else {
        found = Search(grid, goal, start, CalledCosts{grid, *type, *this});
    }
    if (!found) return false;

    path.clear();
    const std::ptrdiff_t pitch = std::ptrdiff_t(grid.pitch);
    for (std::size_t tile = start; tile != goal;) {
        const int code = grid.state[tile] & kCameFromBits;
        path.push_back(std::int8_t(code));
        tile = std::size_t(std::ptrdiff_t(tile) + kDirections[code].dy * pitch + kDirections[code].dx);
    }
    pathPos = 0;
    return true;
}
