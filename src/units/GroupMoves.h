// Group moves under way: the units a move order sent to one tile together,
// so that their routes are planned a few a turn instead of all in the
// order's turn, and so that one that waits too long behind friends who have
// stopped on their tiles is sent to the nearest tile it can still reach
// instead.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CWorld;

/// Turns a member of a group move may wait behind occupied tiles before it
/// is sent elsewhere: one second of the game.
constexpr int kGroupPatienceTurns = 50;

/// Route searches the group moves' step makes in one turn, over all the
/// moves under way: a search across a 64 x 64 map takes about a quarter of
/// a millisecond, so fifty of them at once would take a turn several times
/// over, while five leave the turn well within its time.
constexpr int kGroupPlansPerTurn = 5;

/// A member of a group move whose route is not planned yet: it stands
/// where it is, under no order, until its turn comes.
struct QueuedMember
{
    std::int32_t unit;   ///< unit index
    std::int32_t goalX;  ///< the tile it was given
    std::int32_t goalY;  ///< the tile it was given
};

/// One move order given to a group.
struct GroupMove
{
    std::vector<std::int32_t> members;  ///< unit indices still walking, ascending
    std::vector<std::int32_t> waited;   ///< per member: turns waited in a row
    std::int32_t goalX;                 ///< the tile the group was sent to
    std::int32_t goalY;                 ///< the tile the group was sent to
    std::vector<QueuedMember> queued;   ///< members whose routes are still to plan, next first
};

/// Gives every one of members (live units) its own tile around
/// (goalX, goalY) and keeps the group's move. The members stop where they
/// are and queue in the line of AssignGroupGoals, to be given their move
/// orders by GroupMoveStep. With one member it is that unit's move order
/// at once, as it always was, and nothing is kept.
void StartGroupMove(CWorld& world, std::span<const int> members, int goalX, int goalY);

/// Takes the units out of the group moves they belong to, walking or
/// queued: they have a new order, or are leaving the world.
void LeaveGroupMoves(CWorld& world, std::span<const int> units);

/// Once a turn, after the units' updates. First it gives queued members
/// their move orders, the oldest move's queue first and each queue in its
/// order, until kGroupPlansPerTurn routes have been planned this turn (a
/// member whose tile is its goal plans no route and never waits for the
/// next turn); a member that gets no route leaves the move. Then it drops
/// members that no longer walk, counts the turns each member waits behind
/// occupied tiles, and sends one that has waited kGroupPatienceTurns to the
/// free tile nearest the group's goal that it can reach past the units
/// standing still (squared distance, then row, then column; no tile another
/// member, walking or queued, is bound for).
void GroupMoveStep(CWorld& world);
