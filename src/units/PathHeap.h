// The open list of route planning: a binary min-heap of tiles keyed by cost,
// with fixed tie rules, because the rules decide which of several routes of
// equal cost a unit takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// One entry of the open list: a tile and its cost when it was pushed.
struct PathNode
{
    std::int32_t x;  ///< tile column
    std::int32_t y;  ///< tile row
    float cost;      ///< heap key
};

class CPathHeap
{
public:
    /// True when no record is left.
    bool Empty() const { return records.empty(); }
    /// Adds a record; it never rises past a parent of equal cost.
    void Push(const PathNode& node);
    /// Takes out the record at the top; the heap must not be empty.
    PathNode Pop();

private:
    /// Moves parents down from position hole while they cost more than node,
    /// then stores node where this stops.
    void SiftUp(std::size_t hole, const PathNode& node);

    std::vector<PathNode> records;  ///< positions 0..n-1; parent of i is (i - 1) / 2
};
