#include "platform/ui/UIBatchPlan.h"

#include <algorithm>

namespace zorvik {

namespace {

// Rectangles that only touch share no pixel: a pixel whose centre lies on the common edge
// goes to one side alone.
bool Meet(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()), std::max(a.xMax(), b.xMax()),
                            std::max(a.yMax(), b.yMax()));
}

}  // namespace

void UIBatchPlan::Clear() {
    open_.clear();
    extents_.clear();
    next_.clear();
    batches_.clear();
    order_.clear();
}

bool UIBatchPlan::Overlaps(const Open& batch, const Rect& extent) const {
    if (!Meet(batch.bounds, extent)) return false;
    for (int i = batch.head; i >= 0; i = next_[static_cast<std::size_t>(i)])
        if (Meet(extents_[static_cast<std::size_t>(i)], extent)) return true;
    return false;
}

void UIBatchPlan::Add(const UIBatchKey& key, const Rect& extent) {
    const int index = static_cast<int>(extents_.size());
    extents_.push_back(extent);
    next_.push_back(-1);
    const int last = static_cast<int>(open_.size()) - 1;
    for (int b = last; b >= 0 && b >= last - kLookBack + 1; --b) {
        Open& batch = open_[static_cast<std::size_t>(b)];
        if (batch.key == key) {
            next_[static_cast<std::size_t>(batch.tail)] = index;
            batch.tail = index;
            batch.bounds = Union(batch.bounds, extent);
            ++batch.count;
            return;
        }
        // Drawn before this one, it would go under a quad it was meant to cover.
        if (Overlaps(batch, extent)) break;
    }
    open_.push_back(Open{key, extent, index, index, 1});
}

void UIBatchPlan::Finish() {
    batches_.clear();
    order_.clear();
    for (const Open& batch : open_) {
        batches_.push_back(Batch{batch.key, static_cast<int>(order_.size()), batch.count});
        for (int i = batch.head; i >= 0; i = next_[static_cast<std::size_t>(i)]) order_.push_back(i);
    }
}

}  // namespace zorvik
