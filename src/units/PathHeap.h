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

/// The heap over any record with a float cost field. Only costs are
/// compared, so the tie rules are the same whatever else a record holds:
/// the search keeps a smaller record than PathNode for speed.
template <class Record>
class CPathHeapOf
{
public:
    /// True when no record is left.
    bool Empty() const { return records.empty(); }

    /// Adds a record; it never rises past a parent of equal cost.
    void Push(const Record& node)
    {
        records.push_back(node);
        SiftUp(records.size() - 1, node);
    }

    /// Takes out the record at the top; the heap must not be empty.
    Record Pop()
    {
        Record* r = records.data();
        const Record top = r[0];
        const Record last = records.back();
        const std::size_t m = records.size() - 1;
        std::size_t hole = 0;
        std::size_t k = 2;
        // The hole runs down to a leaf along the cheaper child. On equal
        // costs the right child moves up: that choice is part of which route
        // wins a tie, so it must stay.
        while (k < m) {
            k -= r[k].cost > r[k - 1].cost ? 1 : 0;
            r[hole] = r[k];
            hole = k;
            k = 2 * hole + 2;
        }
        if (k == m) {
            r[hole] = r[m - 1];
            hole = m - 1;
        }
        SiftUp(hole, last);
        records.pop_back();
        return top;
    }

private:
    /// Moves parents down from position hole while they cost more than node,
    /// then stores node where this stops.
    void SiftUp(std::size_t hole, const Record& node)
    {
        Record* r = records.data();
        while (hole > 0) {
            const std::size_t parent = (hole - 1) / 2;
            if (!(r[parent].cost > node.cost)) break;
            r[hole] = r[parent];
            hole = parent;
        }
        r[hole] = node;
    }

    std::vector<Record> records;  ///< positions 0..n-1; parent of i is (i - 1) / 2
};

/// The open list of PathNode records.
using CPathHeap = CPathHeapOf<PathNode>;
