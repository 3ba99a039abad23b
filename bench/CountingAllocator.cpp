// The global operator new and delete of the benchmark program, keeping the
// size of each block in a header in front of it.
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

// Keeps the block behind the header aligned as malloc's own blocks are.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// One thread allocates in the benchmarks, so plain counters do.
std::size_t g_live = 0;
std::size_t g_base = 0;
std::size_t g_peak = 0;
std::size_t g_calls = 0;
std::size_t g_largest = 0;

void* Allocate(std::size_t size) noexcept
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    g_live += size;
    ++g_calls;
    if (g_live > g_peak) g_peak = g_live;
    if (size > g_largest) g_largest = size;
    return block + kHeader;
}

void Free(void* pointer) noexcept
{
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    g_live -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void* AllocateOrThrow(std::size_t size)
{
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void ResetAllocationCounts()
{
    g_base = g_live;
    g_peak = g_live;
    g_calls = 0;
    g_largest = 0;
}

AllocationCounts ReadAllocationCounts()
{
    return AllocationCounts{g_live - g_base, g_peak - g_base, g_calls, g_largest};
}

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* pointer) noexcept { Free(pointer); }
void operator delete[](void* pointer) noexcept { Free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Free(pointer); }
