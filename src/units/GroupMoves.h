// Group moves under way: the units a move order sent to one tile together,
// so that one that waits too long behind friends who have stopped on their
// tiles is sent to the nearest tile it can still reach instead.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CWorld;

/// Turns a member of a group move may wait behind occupied tiles before it
/// is sent elsewhere: one second of the game.
constexpr int kGroupPatienceTurns = 50;

/// One move order given to a group.
struct GroupMove
{
    std::vector<std::int32_t> members;  ///< unit indices still walking, ascending
    std::vector<std::int32_t> waited;   ///< per member: turns waited in a row
    std::int32_t goalX;                 ///< the tile the group was sent to
    std::int32_t goalY;                 ///< the tile the group was sent to
};

/// Gives every one of members (live units) a move order to its own tile
/// around (goalX, goalY) and keeps the group's move; with one member it is
/// that unit's move order, as it always was, and nothing is kept.
void StartGroupMove(CWorld& world, std::span<const int> members, int goalX, int goalY);

/// Takes the units out of the group moves they belong to: they have a new
/// order, or are leaving the world.
void LeaveGroupMoves(CWorld& world, std::span<const int> units);

/// Once a turn, after the units' updates: drops members that no longer
/// walk, counts the turns each member waits behind occupied tiles, and
/// sends one that has waited kGroupPatienceTurns to the free tile nearest
/// the group's goal that it can reach past the units standing still
/// (squared distance, then row, then column; no tile another walking
/// member is bound for).
void GroupMoveStep(CWorld& world);
