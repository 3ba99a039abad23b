// Group moves under way: keeping them, the turn's route plans for the
// members still queued, and the turn's look at the members that wait.
#include "units/GroupMoves.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "gfx/TileMap.h"
#include "units/Directions.h"
#include "units/GroupGoals.h"
#include "units/Orders.h"
#include "units/Unit.h"
#include "world/UnitType.h"
#include "world/World.h"

namespace {

/// Waiting: under a move order with no route, for a listed tile to free.
bool Waits(const CUnit& unit)
{
    // A walking unit has pathPos on a step of its route, so the negative position together with
    // listed tiles tells waiting from walking.
    return unit.order == ORDER_MOVE && unit.pathPos < 0 && !unit.blockedCells.empty();
}

/// The free tile nearest the move's goal that the member reaches over
/// tiles open to its type without passing a unit that stands still.
TileXY NearestReachable(CWorld& world, const GroupMove& move, const CUnit& walker)
{
    const CTileMap& map = *world.tileMap;
    const CUnitType* type = world.GetType(walker.typeIndex);
    auto cellOf = [&map](int x, int y) { return std::size_t(y) * std::size_t(map.width) + std::size_t(x); };
    // One mark per map cell, row by row. The walker's own goal isn't marked on its behalf, and
    // Contains drops goals of -1, which GiveOrder sets before a route is found.
    std::vector<std::uint8_t> bound(std::size_t(map.width) * map.height, 0);
    for (const int index : move.members) {
        const CUnit* member = world.GetUnit(index);
        if (member && member != &walker && map.Contains(member->goalX, member->goalY)) {
            bound[cellOf(member->goalX, member->goalY)] = 1;
        }
    }
    for (const QueuedMember& queued : move.queued) {
        if (map.Contains(queued.goalX, queued.goalY)) bound[cellOf(queued.goalX, queued.goalY)] = 1;
    }
    // A unit under an order can be walked past because it may move on; one under ORDER_NONE is a
    // wall. Queued members stand under ORDER_NONE, so they block the flood too.
    auto passable = [&](int x, int y) {
        const MapCell* cell = map.CellAt(x, y);
        if (!cell || !type || type->TerrainFactor(cell->terrain) == kImpassable) return false;
        const CUnit* standing = cell->occupant >= 0 ? world.GetUnit(cell->occupant) : nullptr;
        return !standing || standing == &walker || standing->order != ORDER_NONE;
    };
    // Starting from the walker's own tile makes that the answer when the flood meets nothing
    // strictly nearer.
    TileXY best{walker.tileX, walker.tileY};
    // With the goal at (10, 10), tiles (12, 10) and (10, 12) both have squared distance 4, and the
    // lower row makes (12, 10) win. Ties are fully settled here, so the order of the flood can't
    // change the result.
    auto better = [&move](const TileXY& a, const TileXY& b) {
        const std::int64_t da = std::int64_t(a.x - move.goalX) * (a.x - move.goalX) + std::int64_t(a.y - move.goalY) * (a.y - move.goalY);
        const std::int64_t db = std::int64_t(b.x - move.goalX) * (b.x - move.goalX) + std::int64_t(b.y - move.goalY) * (b.y - move.goalY);
        if (da != db) return da < db;
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    std::vector<std::uint8_t> seen(bound.size(), 0);
    std::deque<TileXY> open{best};
    // Cells are marked when pushed, not when popped, so none enters the queue twice and the loop
    // must end.
    seen[cellOf(best.x, best.y)] = 1;
    while (!open.empty()) {
        const TileXY tile = open.front();
        open.pop_front();
        const MapCell* cell = map.CellAt(tile.x, tile.y);
        // Passable isn't enough to be chosen: a tile under a moving unit is crossed but can't be
        // the destination.
        const bool free = cell->occupant < 0 || cell->occupant == walker.index;
        if (free && !bound[cellOf(tile.x, tile.y)] && better(tile, best)) best = tile;
        for (int code = 0; code < kNoStep; ++code) {
            const int x = tile.x + kDirections[code].dx;
            const int y = tile.y + kDirections[code].dy;
            if (!map.Contains(x, y) || seen[cellOf(x, y)] || !passable(x, y)) continue;
            seen[cellOf(x, y)] = 1;
            open.push_back(TileXY{x, y});
        }
    }
    return best;
}

/// Gives queued members their move orders while the turn's route searches
/// last; plans counts the searches made so far.
void PlanQueued(CWorld& world, GroupMove& move, int& plans)
{
    // Counts the entries dealt with, and outlives the loop so that they are erased together. With
    // plans at 4 and three members needing searches, the first raises it to 5, the second breaks
    // the loop, and one entry is erased.
    std::size_t next = 0;
    for (; next < move.queued.size(); ++next) {
        const QueuedMember& queued = move.queued[next];
        CUnit* unit = world.GetUnit(queued.unit);
        if (!unit) continue;
        const bool search = unit->tileX != queued.goalX || unit->tileY != queued.goalY;
        if (search && plans >= kGroupPlansPerTurn) break;
        if (search) ++plans;
        unit->GiveOrder(ORDER_MOVE, queued.goalX, queued.goalY);
        // GiveOrder falls back to ORDER_NONE when no route is found; the entry still counts as
        // dealt with, so the member isn't tried again.
        if (unit->order != ORDER_MOVE) continue;
        const auto at = std::lower_bound(move.members.begin(), move.members.end(), unit->index);
        // Both lists must grow at the same index, and waited goes first because inserting into
        // members invalidates the iterator.
        move.waited.insert(move.waited.begin() + (at - move.members.begin()), 0);
        move.members.insert(at, unit->index);
    }
    move.queued.erase(move.queued.begin(), move.queued.begin() + std::ptrdiff_t(next));
}

bool Finished(const GroupMove& move) { return move.members.empty() && move.queued.empty(); }

}  // namespace

void StartGroupMove(CWorld& world, std::span<const int> members, int goalX, int goalY)
{
    // Leaving first keeps a unit in one move at most; otherwise an older move could still send it
    // to its old tile.
    LeaveGroupMoves(world, members);
    if (members.size() < 2) {
        for (const int index : members) {
            if (CUnit* unit = world.GetUnit(index)) unit->GiveOrder(ORDER_MOVE, goalX, goalY);
        }
        return;
    }
    std::vector<std::size_t> line;
    const std::vector<TileXY> goals = AssignGroupGoals(world, members, goalX, goalY, &line);
    GroupMove move{{}, {}, goalX, goalY, {}};
    // The line holds positions in members, and goals is indexed by those same positions, not by
    // place in the line.
    for (const std::size_t slot : line) {
        CUnit* unit = world.GetUnit(members[slot]);
        if (!unit) continue;
        unit->GiveOrder(ORDER_NONE, goalX, goalY);
        move.queued.push_back(QueuedMember{unit->index, goals[slot].x, goals[slot].y});
    }
    if (!move.queued.empty()) world.groupMoves.push_back(std::move(move));
}

void LeaveGroupMoves(CWorld& world, std::span<const int> units)
{
    auto leaving = [units](int index) { return std::find(units.begin(), units.end(), index) != units.end(); };
    for (GroupMove& move : world.groupMoves) {
        // Runs backwards so that an erase shifts only entries already looked at; members and
        // waited lose the same index to stay paired.
        for (std::size_t i = move.members.size(); i-- > 0;) {
            if (!leaving(move.members[i])) continue;
            move.members.erase(move.members.begin() + std::ptrdiff_t(i));
            move.waited.erase(move.waited.begin() + std::ptrdiff_t(i));
        }
        std::erase_if(move.queued, [&leaving](const QueuedMember& queued) { return leaving(queued.unit); });
    }
    std::erase_if(world.groupMoves, Finished);
}

void GroupMoveStep(CWorld& world)
{
    if (!world.tileMap || !world.tileMap->cells) return;
    // Shared by all moves of this turn, so an older move can use up the searches before a newer
    // one gets any.
    int plans = 0;
    for (GroupMove& move : world.groupMoves) {
        PlanQueued(world, move, plans);
        for (std::size_t i = move.members.size(); i-- > 0;) {
            CUnit* unit = world.GetUnit(move.members[i]);
            // Covers units that are gone, have arrived, lost their route or were given another
            // kind of order.
            if (!unit || unit->order != ORDER_MOVE) {
                move.members.erase(move.members.begin() + std::ptrdiff_t(i));
                move.waited.erase(move.waited.begin() + std::ptrdiff_t(i));
                continue;
            }
            // Only consecutive turns count: after 49 turns of waiting, one turn of walking brings
            // the count back to 0.
            move.waited[i] = Waits(*unit) ? move.waited[i] + 1 : 0;
            if (move.waited[i] < kGroupPatienceTurns) continue;
            // A member that gets stuck again waits the full patience before the next flood, which
            // may cover the whole map.
            move.waited[i] = 0;
            // A tile it can reach now; its own when there is none nearer,
            // and then its order ends where it stands.
            const TileXY tile = NearestReachable(world, move, *unit);
            unit->GiveOrder(ORDER_MOVE, tile.x, tile.y);
        }
    }
    // Emptied moves are removed only after the loop, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(world.groupMoves, Finished);
}
