#pragma once
// ParallelFor: runs fn(0) .. fn(count - 1) on the calling thread and a few helper
// threads, and returns when all are done. For start-up work made of independent,
// pure pieces (pictures painted, sounds synthesised): each fn(i) must touch only
// what belongs to piece i. The pieces are taken in order; which thread runs which
// is left open, so the results must not depend on it.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace zorvik {

template <class Fn>
void ParallelFor(std::size_t count, Fn&& fn, unsigned maxThreads = 8) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) fn(i);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, std::max(maxThreads, 1u));
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < count; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace zorvik
