// The goals of a group move: members nearest first, each on the nearest
// tile its type may stand on that is still free, spreading out from the
// goal through ground the type can cross.
#include "units/GroupGoals.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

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
/// it is asked for; every cell it met keeps its ring.
class CSpread
{
public:
    static constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::max();

    /// The goal must be a tile of the map.
    CSpread(const CTileMap& map, const CUnitType* type, int goalX, int goalY)
        : map(map), type(type), goalX(goalX), goalY(goalY), rings(std::size_t(map.width) * map.height, kUnreached)
    {
        rings[Cell(goalX, goalY)] = 0;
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

    /// The ring of (x, y), a tile of the map: the steps a unit of the type
    /// walks from there to the goal; kUnreached when the flood never gets
    /// there.
    std::int32_t RingOf(int x, int y)
    {
        while (rings[Cell(x, y)] == kUnreached && !ring.empty()) GrowRing();
        return rings[Cell(x, y)];
    }

    std::size_t next = 0;  ///< first position not yet known to be taken

private:
    bool Open(int x, int y) const
    {
        const MapCell* cell = map.CellAt(x, y);
        return cell && type && type->TerrainFactor(cell->terrain) != kImpassable;
    }

    std::size_t Cell(int x, int y) const { return std::size_t(y) * std::size_t(map.width) + std::size_t(x); }

    /// The next ring: the unreached open neighbours of the last one, in
    /// the order the rule states.
    void GrowRing()
    {
        std::vector<TileXY> outer;
        for (const TileXY& from : ring) {
            for (int code = 0; code < kNoStep; ++code) {
                const int x = from.x + kDirections[code].dx;
                const int y = from.y + kDirections[code].dy;
                if (!map.Contains(x, y) || rings[Cell(x, y)] != kUnreached || !Open(x, y)) continue;
                rings[Cell(x, y)] = rings[Cell(from.x, from.y)] + 1;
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
    std::vector<std::int32_t> rings;  ///< per cell: its ring; kUnreached until met
    std::vector<TileXY> ring;         ///< the outermost ring so far
    std::vector<TileXY> tiles;        ///< the spread order so far
};

/// A member's place in the line: its spread, its ring and its distance.
struct Turn
{
    std::size_t slot;       ///< position in the members
    std::size_t spread;     ///< its type's spread
    std::int32_t ring;      ///< walking steps from its tile to the goal
    std::int64_t distance;  ///< squared tile distance to the goal
};

}  // namespace

std::vector<TileXY> AssignGroupGoals(CWorld& world, std::span<const int> members, int goalX, int goalY,
                                     std::vector<std::size_t>* line)
{
    std::vector<TileXY> goals(members.size(), TileXY{goalX, goalY});
    if (line) {
        line->resize(members.size());
        for (std::size_t slot = 0; slot < members.size(); ++slot) (*line)[slot] = slot;
    }
    const CTileMap* map = world.tileMap;
    if (members.size() < 2 || !map || !map->cells || !map->Contains(goalX, goalY)) return goals;

    // One spread per unit type among the members; a group has few types.
    std::vector<std::pair<std::int32_t, CSpread>> spreads;
    std::vector<std::size_t> typeCount;
    std::vector<Turn> turns;
    for (std::size_t slot = 0; slot < members.size(); ++slot) {
        const CUnit* unit = world.GetUnit(members[slot]);
        if (!unit || !map->Contains(unit->tileX, unit->tileY)) continue;
        auto found = std::find_if(spreads.begin(), spreads.end(),
                                  [unit](const auto& entry) { return entry.first == unit->typeIndex; });
        if (found == spreads.end()) {
            spreads.emplace_back(unit->typeIndex, CSpread(*map, world.GetType(unit->typeIndex), goalX, goalY));
            typeCount.push_back(0);
            found = spreads.end() - 1;
        }
        const std::size_t spread = std::size_t(found - spreads.begin());
        ++typeCount[spread];
        turns.push_back(Turn{slot, spread, found->second.RingOf(unit->tileX, unit->tileY),
                             SquaredDistance(unit->tileX, unit->tileY, goalX, goalY)});
    }
    // The first to arrive take the tiles nearest the goal, so that a tile
    // given out seldom lies behind a friend already standing still.
    std::sort(turns.begin(), turns.end(), [&members](const Turn& a, const Turn& b) {
        if (a.ring != b.ring) return a.ring < b.ring;
        if (a.distance != b.distance) return a.distance < b.distance;
        return members[a.slot] < members[b.slot];
    });
    if (line) {
        std::vector<std::uint8_t> lined(members.size(), 0);
        line->clear();
        for (const Turn& turn : turns) {
            line->push_back(turn.slot);
            lined[turn.slot] = 1;
        }
        for (std::size_t slot = 0; slot < members.size(); ++slot) {
            if (!lined[slot]) line->push_back(slot);
        }
    }

    std::vector<std::uint8_t> member(world.units.size(), 0);
    for (const int index : members) {
        if (index >= 0 && std::size_t(index) < member.size()) member[std::size_t(index)] = 1;
    }
    std::vector<std::uint8_t> taken(std::size_t(map->width) * map->height, 0);
    auto cellOf = [map](const TileXY& tile) { return std::size_t(tile.y) * std::size_t(map->width) + std::size_t(tile.x); };
    auto usable = [&](const TileXY& tile) {
        const std::int32_t occupant = map->cells[cellOf(tile)].occupant;
        const bool friendOrNobody =
            occupant < 0 || (std::size_t(occupant) < member.size() && member[std::size_t(occupant)]);
        return !taken[cellOf(tile)] && friendOrNobody;
    };

    // A member already standing within the block its type fills stays: it
    // would only trade places with a friend, and two that wait for each
    // other's tile wait for ever.
    std::vector<std::int32_t> blockRing(spreads.size(), -1);
    for (std::size_t spread = 0; spread < spreads.size(); ++spread) {
        TileXY last{};
        if (spreads[spread].second.At(typeCount[spread] - 1, last)) {
            blockRing[spread] = spreads[spread].second.RingOf(last.x, last.y);
        }
    }
    std::vector<std::uint8_t> placed(members.size(), 0);
    for (const Turn& turn : turns) {
        if (turn.ring > blockRing[turn.spread]) continue;
        const CUnit& unit = *world.GetUnit(members[turn.slot]);
        const TileXY here{unit.tileX, unit.tileY};
        taken[cellOf(here)] = 1;
        goals[turn.slot] = here;
        placed[turn.slot] = 1;
    }
    for (const Turn& turn : turns) {
        if (placed[turn.slot]) continue;
        CSpread& spread = spreads[turn.spread].second;
        // A tile passed over stays unusable for the later members too: it
        // is taken or stood on by a stranger, so the search goes on from it.
        TileXY tile{};
        while (spread.At(spread.next, tile) && !usable(tile)) ++spread.next;
        if (!spread.At(spread.next, tile)) continue;
        ++spread.next;
        taken[cellOf(tile)] = 1;
        goals[turn.slot] = tile;
    }
    return goals;
}
