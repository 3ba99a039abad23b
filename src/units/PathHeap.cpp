// The open list's push and pop with their tie rules.
#include "units/PathHeap.h"

void CPathHeap::Push(const PathNode& node)
{
    records.push_back(node);
    SiftUp(records.size() - 1, node);
}

PathNode CPathHeap::Pop()
{
    const PathNode top = records.front();
    const PathNode last = records.back();
    const std::size_t m = records.size() - 1;
    std::size_t hole = 0;
    std::size_t k = 2;
    // The hole runs down to a leaf along the cheaper child. On equal costs
    // the right child moves up: that choice is part of which route wins a
    // tie, so it must stay.
    while (k < m) {
        if (records[k].cost > records[k - 1].cost) --k;
        records[hole] = records[k];
        hole = k;
        k = 2 * hole + 2;
    }
    if (k == m) {
        records[hole] = records[m - 1];
        hole = m - 1;
    }
    SiftUp(hole, last);
    records.pop_back();
    return top;
}

void CPathHeap::SiftUp(std::size_t hole, const PathNode& node)
{
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!(records[parent].cost > node.cost)) break;
        records[hole] = records[parent];
        hole = parent;
    }
    records[hole] = node;
}
