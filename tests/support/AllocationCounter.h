#pragma once
// Counts heap allocations in a test or benchmark program by replacing the
// global operator new. Include this in exactly one file of the program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace zorvik::alloc {
inline std::atomic<long long> allocations{0};
// The allocations of the calling thread alone: a measure that other threads (a
// download, the cloud folder's worker) cannot disturb.
inline thread_local long long threadAllocations = 0;
// While set, every allocation of the thread that set it also passes through
// AllocationTraced(): a place for a debugger breakpoint that shows who allocates inside a
// measured window. Other threads (a download, a save's worker) are not traced.
inline thread_local bool traceAllocations = false;
[[gnu::noinline]] inline void AllocationTraced() { asm volatile(""); }
// Marks for a breakpoint's log: a traced window begins, and the window just traced turned
// out not to count (its frame ended the run), so the allocations since its begin are not
// among those counted.
[[gnu::noinline]] inline void TracedWindowBegins() { asm volatile(""); }
[[gnu::noinline]] inline void TracedWindowDropped() { asm volatile(""); }
}

// GCC takes the replaced pairs below for mismatched ones once it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    zorvik::alloc::allocations.fetch_add(1, std::memory_order_relaxed);
    ++zorvik::alloc::threadAllocations;
    if (zorvik::alloc::traceAllocations) zorvik::alloc::AllocationTraced();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The library asks for temporary buffers without exceptions; those count too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#pragma GCC diagnostic pop
