// Route planning restated plainly from its rules, and the cost of a route
// summed step by step, for checking the real search tie for tie: the unit
// tests run them on small maps, the benchmarks on large ones.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gfx/TileMap.h"
#include "units/Directions.h"
#include "units/PathHeap.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

/// The open list as the rules state it, written out on a plain vector.
struct ReferenceHeap
{
    void Push(PathNode node)
    {
        nodes.push_back(node);
        std::size_t i = nodes.size() - 1;
        while (i > 0 && nodes[(i - 1) / 2].cost > nodes[i].cost) {
            std::swap(nodes[i], nodes[(i - 1) / 2]);
            i = (i - 1) / 2;
        }
    }

    PathNode Pop()
    {
        const PathNode top = nodes[0];
        const PathNode last = nodes.back();
        nodes.pop_back();
        const std::size_t left = nodes.size();
        if (left == 0) return top;
        // The hole sinks to a leaf along the cheaper child (the right one on
        // a tie), whatever the last record costs; then the last record rises.
        std::size_t hole = 0;
        for (;;) {
            const std::size_t l = 2 * hole + 1;
            const std::size_t r = 2 * hole + 2;
            std::size_t child;
            if (r < left) child = nodes[r].cost > nodes[l].cost ? l : r;
            else if (l < left) child = l;
            else break;
            nodes[hole] = nodes[child];
            hole = child;
        }
        nodes[hole] = last;
        while (hole > 0 && nodes[(hole - 1) / 2].cost > nodes[hole].cost) {
            std::swap(nodes[hole], nodes[(hole - 1) / 2]);
            hole = (hole - 1) / 2;
        }
        return top;
    }

    std::vector<PathNode> nodes;
};

/// The search restated plainly; fills route and returns whether one exists.
inline bool ReferenceSearch(CUnit& unit, int goalX, int goalY, std::vector<std::int8_t>& route)
{
    const CTileMap& map = *unit.world->tileMap;
    CUnitType& type = *unit.world->unitTypes[std::size_t(unit.typeIndex)];
    const int w = map.width;
    const int h = map.height;
    std::vector<float> cost(std::size_t(w * h), 99999.0f);
    std::vector<bool> settled(std::size_t(w * h), false);
    std::vector<int> cameFrom(std::size_t(w * h), 8);
    const auto at = [w](int x, int y) { return std::size_t(y * w + x); };
    ReferenceHeap open;
    cost[at(goalX, goalY)] = 0.0f;
    open.Push({goalX, goalY, 0.0f});
    while (!settled[at(unit.tileX, unit.tileY)]) {
        if (open.nodes.empty()) return false;
        const PathNode node = open.Pop();
        if (settled[at(node.x, node.y)]) continue;
        settled[at(node.x, node.y)] = true;
        for (int ny = node.y - 1; ny <= node.y + 1; ++ny) {
            for (int nx = node.x - 1; nx <= node.x + 1; ++nx) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || settled[at(nx, ny)]) continue;
                const double n = double(cost[at(node.x, node.y)]) + type.StepCost(node.x, node.y, nx, ny, &unit);
                if (n < cost[at(nx, ny)]) {
                    cost[at(nx, ny)] = float(n);
                    open.Push({nx, ny, float(n)});
                    cameFrom[at(nx, ny)] = CUnit::StepDirection(node.x - nx, node.y - ny);
                }
            }
        }
    }
    route.clear();
    for (int x = unit.tileX, y = unit.tileY; x != goalX || y != goalY;) {
        const int code = cameFrom[at(x, y)];
        route.push_back(std::int8_t(code));
        x += kDirections[code].dx;
        y += kDirections[code].dy;
    }
    return true;
}

/// The cost the search gives the start tile for the route: the step costs
/// summed from the goal backward, rounded to float after every step.
inline float RouteCost(CUnit& unit, const std::vector<std::int8_t>& path)
{
    std::vector<TileXY> tiles{{unit.tileX, unit.tileY}};
    for (std::int8_t code : path) {
        tiles.push_back({tiles.back().x + kDirections[code].dx, tiles.back().y + kDirections[code].dy});
    }
    CUnit probe = unit;
    CUnitType& type = *unit.world->unitTypes[std::size_t(unit.typeIndex)];
    float cost = 0.0f;
    for (std::size_t i = tiles.size() - 1; i > 0; --i) {
        cost = float(double(cost) + type.StepCost(tiles[i].x, tiles[i].y, tiles[i - 1].x, tiles[i - 1].y, &probe));
    }
    return cost;
}
