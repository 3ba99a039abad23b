// Counts what operator new hands out in the benchmark program, so that a
// benchmark can show how much one call allocates and that it frees it all.
#pragma once

#include <cstddef>

/// Totals since the last ResetAllocationCounts.
struct AllocationCounts
{
    std::size_t live;      ///< bytes allocated and not yet freed
    std::size_t peak;      ///< most bytes live at once
    std::size_t calls;     ///< allocations made
    std::size_t largest;   ///< size of the largest single allocation
};

/// Starts counting afresh: peak drops to what is live now, calls to 0.
void ResetAllocationCounts();
/// The counts so far; live is counted from the last reset.
AllocationCounts ReadAllocationCounts();
