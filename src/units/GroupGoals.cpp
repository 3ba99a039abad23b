// The goals of a group move: members nearest first, each on the nearest
// tile its type may stand on that is still free, spreading out from the
// goal through ground the type can cross.
#include "units/GroupGoals.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gfx/TileMap.h"
#include "units/Directions.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

std::int64_t SquaredDistance(int ax, int ay, int bx, int by)
{
    const std::int64_t dx = std::int64_t(ax) - bx;
    const std::int64_t dy = std::int64_t(ay) - by;
    return dx * dx + dy * dy;
}

/// The spread order of one unit type, grown ring by ring only as far as
/// the members of that type need it.
class CSpread
{
public:
    CSpread(const CTileMap& map, const CUnitType* type, int goalX, int goalY)
        : map(map), type(type), goalX(goalX), goalY(goalY), reached(std::size_t(map.width) * map.height, 0)
    {
        if (!map.Contains(goalX, goalY)) return;
        Reach(goalX, goalY);
        ring.push_back(TileXY{goalX, goalY});
        if (Open(goalX, goalY)) tiles.push_back(TileXY{goalX, goalY});
    }

    /// The tile at position of the order, or false when the flood has
    /// nothing more to give.
    bool At(std::size_t position, TileXY& tile)
    {
        while (position >= tiles.size() && !ring.empty()) GrowRing();
        if (position >= tiles.size()) return false;
        tile = tiles[position];
        return true;
    }

    std::size_t next = 0;  ///< first position not yet known to be taken

private:
    bool Open(int x, int y) const
    {
        const MapCell* cell = map.CellAt(x, y);
        return cell && type && type->TerrainFactor(cell->terrain) != kImpassable;
    }

    void Reach(int x, int y) { reached[std::size_t(y) * std::size_t(map.width) + std::size_t(x)] = 1; }

    bool Reached(int x, int y) const
    {
        return reached[std::size_t(y) * std::size_t(map.width) + std::size_t(x)] != 0;
    }

    /// The next ring: the unreached open neighbours of the last one, in
    /// the order the rule states.
    void GrowRing()
    {
        std::vector<TileXY> outer;
        for (const TileXY& from : ring) {
            for (int code = 0; code < kNoStep; ++code) {
                const int x = from.x + kDirections[code].dx;
                const int y = from.y + kDirections[code].dy;
                if (!map.Contains(x, y) || Reached(x, y) || !Open(x, y)) continue;
                Reach(x, y);
                outer.push_back(TileXY{x, y});
            }
        }
        std::sort(outer.begin(), outer.end(), [this](const TileXY& a, const TileXY& b) {
            const std::int64_t da = SquaredDistance(a.x, a.y, goalX, goalY);
            const std::int64_t db = SquaredDistance(b.x, b.y, goalX, goalY);
            if (da != db) return da < db;
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        tiles.insert(tiles.end(), outer.begin(), outer.end());
        ring = std::move(outer);
    }

    const CTileMap& map;
    const CUnitType* type;
    int goalX;
    int goalY;
    std::vector<std::uint8_t> reached;  ///< per cell: met by the flood
    std::vector<TileXY> ring;           ///< the outermost ring so far
    std::vector<TileXY> tiles;          ///< the spread order so far
};

}  // namespace

std::vector<TileXY> AssignGroupGoals(CWorld& world, std::span<const int> members, int goalX, int goalY)
{
    std::vector<TileXY> goals(members.size(), TileXY{goalX, goalY});
    const CTileMap* map = world.tileMap;
    if (members.size() < 2 || !map || !map->cells || !map->Contains(goalX, goalY)) return goals;

    std::vector<std::size_t> turn(members.size());
    for (std::size_t i = 0; i < turn.size(); ++i) turn[i] = i;
    auto distance = [&world, goalX, goalY](int index) {
        const CUnit* unit = world.GetUnit(index);
        return unit ? SquaredDistance(unit->tileX, unit->tileY, goalX, goalY) : 0;
    };
    std::sort(turn.begin(), turn.end(), [&](std::size_t a, std::size_t b) {
        const std::int64_t da = distance(members[a]);
        const std::int64_t db = distance(members[b]);
        return da != db ? da < db : members[a] < members[b];
    });

    std::vector<std::uint8_t> member(world.units.size(), 0);
    for (const int index : members) {
        if (index >= 0 && std::size_t(index) < member.size()) member[std::size_t(index)] = 1;
    }
    std::vector<std::uint8_t> taken(std::size_t(map->width) * map->height, 0);
    auto usable = [&](const TileXY& tile) {
        const std::size_t cell = std::size_t(tile.y) * std::size_t(map->width) + std::size_t(tile.x);
        const std::int32_t occupant = map->cells[cell].occupant;
        const bool friendOrNobody = occupant < 0 || (std::size_t(occupant) < member.size() && member[std::size_t(occupant)]);
        return !taken[cell] && friendOrNobody;
    };

    // One spread per unit type among the members; a group has few types.
    std::vector<std::pair<std::int32_t, CSpread>> spreads;
    for (const std::size_t slot : turn) {
        const CUnit* unit = world.GetUnit(members[slot]);
        if (!unit) continue;
        auto found = std::find_if(spreads.begin(), spreads.end(),
                                  [unit](const auto& entry) { return entry.first == unit->typeIndex; });
        if (found == spreads.end()) {
            spreads.emplace_back(unit->typeIndex, CSpread(*map, world.GetType(unit->typeIndex), goalX, goalY));
            found = spreads.end() - 1;
        }
        CSpread& spread = found->second;
        // A tile passed over stays unusable for the later members too: it
        // is taken or stood on by a stranger, so the search goes on from it.
        TileXY tile{};
        while (spread.At(spread.next, tile) && !usable(tile)) ++spread.next;
        if (!spread.At(spread.next, tile)) continue;
        ++spread.next;
        taken[std::size_t(tile.y) * std::size_t(map->width) + std::size_t(tile.x)] = 1;
        goals[slot] = tile;
    }
    return goals;
}
