// Route planning: a uniform-cost search run backwards from the goal over the
// eight neighbours of each tile, with the unit type's step cost.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "gfx/TileMap.h"
#include "units/Directions.h"
#include "units/PathHeap.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// The per-search arrays, one entry per map tile: 6 bytes a tile.
struct SearchGrid
{
    std::unique_ptr<float[]> cost;              ///< best cost from the goal; kImpassable: unreached
    std::unique_ptr<std::uint8_t[]> settled;    ///< 1 once expanded
    std::unique_ptr<std::uint8_t[]> cameFrom;   ///< step toward the goal

    /// Allocates and fills the arrays; false when they do not fit in memory.
    bool Allocate(std::size_t tiles)
    {
        constexpr std::size_t kBytesPerTile = sizeof(float) + 2;
        if (tiles > std::numeric_limits<std::size_t>::max() / kBytesPerTile) return false;
        cost.reset(new (std::nothrow) float[tiles]);
        settled.reset(new (std::nothrow) std::uint8_t[tiles]);
        cameFrom.reset(new (std::nothrow) std::uint8_t[tiles]);
        if (!cost || !settled || !cameFrom) return false;
        std::fill_n(cost.get(), tiles, kImpassable);
        std::fill_n(settled.get(), tiles, std::uint8_t(0));
        std::fill_n(cameFrom.get(), tiles, std::uint8_t(kNoStep));
        return true;
    }
};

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

    const std::size_t width = std::size_t(map->width);
    const std::size_t height = std::size_t(map->height);
    if (height > std::numeric_limits<std::size_t>::max() / width) return false;
    SearchGrid grid;
    if (!grid.Allocate(width * height)) return false;
    const auto at = [width](int x, int y) { return std::size_t(y) * width + std::size_t(x); };

    const std::size_t start = at(startX, startY);
    grid.cost[at(goalX, goalY)] = 0.0f;
    CPathHeap open;
    open.Push({goalX, goalY, 0.0f});

    // The start is tested before each pop, so it is itself expanded in the
    // pass that settles it and the loop ends at the next test.
    while (!grid.settled[start]) {
        PathNode node{};
        do {
            if (open.Empty()) return false;
            node = open.Pop();
        } while (grid.settled[at(node.x, node.y)]);

        const int cx = node.x;
        const int cy = node.y;
        grid.settled[at(cx, cy)] = 1;
        const double here = grid.cost[at(cx, cy)];
        for (int ny = std::max(cy - 1, 0); ny <= std::min(cy + 1, map->height - 1); ++ny) {
            for (int nx = std::max(cx - 1, 0); nx <= std::min(cx + 1, map->width - 1); ++nx) {
                const std::size_t next = at(nx, ny);
                if (grid.settled[next]) continue;
                // Compared in double before rounding: an equal sum never
                // replaces the route that got there first.
                const double n = here + double(type->StepCost(cx, cy, nx, ny, this));
                if (!(n < double(grid.cost[next]))) continue;
                grid.cost[next] = float(n);
                open.Push({nx, ny, grid.cost[next]});
                grid.cameFrom[next] = std::uint8_t(StepDirection(cx - nx, cy - ny));
            }
        }
    }

    path.clear();
    for (int x = startX, y = startY; x != goalX || y != goalY;) {
        const DirectionStep& step = kDirections[grid.cameFrom[at(x, y)]];
        path.push_back(std::int8_t(grid.cameFrom[at(x, y)]));
        x += step.dx;
        y += step.dy;
    }
    pathPos = 0;
    return true;
}
