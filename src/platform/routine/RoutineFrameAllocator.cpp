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

// Each block starts with a header that names its size class: the size the
// compiler passes when a frame is freed is not trusted to match the one it asked
// for (it has differed between compilers), and a wrong class would hand a block
// to a larger frame later.
namespace {
constexpr std::size_t kHeader = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;
constexpr std::size_t kLarge = ~std::size_t{0};
}  // namespace

void* RoutineFrameAllocator::Allocate(std::size_t size) {
    ++outstandingFrames;
    std::size_t c = ClassOf(size + kHeader);
    void* block = nullptr;
    if (c < kClasses && freeLists[c]) {
        block = freeLists[c];
        freeLists[c] = freeLists[c]->next;
    } else {
        block = std::malloc(c < kClasses ? (c + 1) * kGranule : size + kHeader);
        if (!block) throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = c < kClasses ? c : kLarge;
    return static_cast<char*>(block) + kHeader;
}

void RoutineFrameAllocator::Free(void* p, std::size_t /*size*/) noexcept {
    if (!p) return;
    --outstandingFrames;
    void* block = static_cast<char*>(p) - kHeader;
    std::size_t c = *static_cast<std::size_t*>(block);
    if (c == kLarge) {
        std::free(block);
        return;
    }
    auto* n = static_cast<FreeNode*>(block);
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
