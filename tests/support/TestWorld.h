// Small worlds built in code: a map given as rows of terrain classes and
// unit types with just the factors, range and health a test needs.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gfx/TileMap.h"
#include "world/UnitType.h"
#include "world/World.h"

/// Gives world a map of rows.size() rows; each character is one cell's
/// terrain class ('0' to '9'). Every cell starts empty.
inline void SetTerrain(CWorld& world, const std::vector<std::string>& rows)
{
    CTileMap& map = *world.tileMap;
    map.height = int(rows.size());
    map.width = rows.empty() ? 0 : int(rows[0].size());
    map.cells = std::make_unique<MapCell[]>(std::size_t(map.width) * std::size_t(map.height));
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            MapCell& cell = *map.CellAt(x, y);
            cell = MapCell{};
            cell.occupant = -1;
            cell.terrain = rows[std::size_t(y)][std::size_t(x)] - '0';
        }
    }
}

/// Appends a unit type whose factor for class i is factors[i] (the other
/// classes stay impassable) and returns its type index.
inline int AddType(CWorld& world, std::initializer_list<float> factors, float attackrange = 1.5f,
                   int maxhealth = 10)
{
    auto* type = new CUnitType;
    int terrain = 0;
    for (float factor : factors) type->terraincost[terrain++] = factor;
    type->attackrange = attackrange;
    type->maxhealth = maxhealth;
    type->typeId = int(world.unitTypes.size());
    world.unitTypes.push_back(type);
    return type->typeId;
}

/// A world with one type: class 0 costs 1, class 1 costs 2, class 2 costs
/// 0.5 and class 9 is impassable.
struct TestWorld
{
    explicit TestWorld(const std::vector<std::string>& rows)
    {
        SetTerrain(world, rows);
        AddType(world, {1.0f, 2.0f, 0.5f});
    }

    /// The occupant of the cell at (x, y).
    int OccupantAt(int x, int y) const { return world.tileMap->CellAt(x, y)->occupant; }

    CWorld world;
};
