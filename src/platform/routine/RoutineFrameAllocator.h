#pragma once
// Routine frames come and go all the time (a hop, a dip, a row pushed back), so
// they are recycled through size-class free lists instead of the heap. Once the
// lists are warm, starting a routine allocates nothing.

#include <cstddef>
#include <string_view>

namespace zorvik {

class RoutineFrameAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    // Frames handed out and not yet returned, for leak checks.
    static std::size_t outstanding();
};

// Names of routines and delayed calls, kept once each so entries can point at them.
std::string_view InternName(std::string_view name);

}  // namespace zorvik
