#include "platform/routine/RoutineFrameAllocator.h"

#include <cstdlib>
#include <deque>
#include <new>
#include <string>

namespace zorvik {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled

struct FreeNode {
    FreeNode* next;
};

FreeNode* freeLists[kClasses] = {};
std::size_t outstandingFrames = 0;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* RoutineFrameAllocator::Allocate(std::size_t size) {
    ++outstandingFrames;
    std::size_t c = ClassOf(size ? size : 1);
    if (c < kClasses && freeLists[c]) {
        FreeNode* n = freeLists[c];
        freeLists[c] = n->next;
        return n;
    }
    std::size_t rounded = c < kClasses ? (c + 1) * kGranule : size;
    if (void* p = std::malloc(rounded)) return p;
    throw std::bad_alloc();
}

void RoutineFrameAllocator::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    --outstandingFrames;
    std::size_t c = ClassOf(size ? size : 1);
    if (c >= kClasses) {
        std::free(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = freeLists[c];
    freeLists[c] = n;
}

std::size_t RoutineFrameAllocator::outstanding() { return outstandingFrames; }

std::string_view InternName(std::string_view name) {
    static std::deque<std::string> names;  // a deque keeps earlier strings in place
    if (name.empty()) return {};
    for (const std::string& n : names)
        if (n == name) return n;
    return names.emplace_back(name);
}

}  // namespace zorvik
