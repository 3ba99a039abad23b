// Where each unit of a group ordered to one tile goes, so that the group
// arrives as a block instead of queueing behind the one that got the tile.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "units/Unit.h"

class CWorld;

/// One goal for each of members (live unit indices, each once), in the
/// order given. A single member gets (goalX, goalY) itself. Otherwise every
/// unit type among the members has its spread order: a flood from the goal
/// over the eight neighbours through tiles open to the type, ring by ring
/// of steps, and within a ring by squared distance to the goal, then row,
/// then column; the goal itself comes first when the type may stand on it.
/// The members line up by the ring their tile lies in (the steps they have
/// to walk), then squared distance to the goal, then lower unit index. A
/// member standing within the rings that its type's members fill keeps its
/// tile; the others, in line, each take the first tile of their type's
/// order that no earlier member took and that no unit outside the group
/// stands on. A member whose type finds no such tile gets the goal tile,
/// and its order is then what a single unit's would be. When line is
/// given, it is filled with every position in members, in that line, the
/// members that have no place in it (not on the map) last in the order
/// given.
std::vector<TileXY> AssignGroupGoals(CWorld& world, std::span<const int> members, int goalX, int goalY,
                                     std::vector<std::size_t>* line = nullptr);
