#pragma once
// WarpPlanQueue: the warps waiting to be carried out, oldest first. Room for ten
// is made once, so queueing in play allocates nothing; a longer chain (never met
// in play: each entry needs its own warp item touched while one is pending) grows it.

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace zorvik {

class PlaneController;

class WarpPlanQueue {
public:
    static constexpr std::size_t kRoom = 10;

    WarpPlanQueue() { items_.reserve(kRoom); }

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    bool Contains(const PlaneController* plan) const;
    void Enqueue(Ref<PlaneController> plan) { items_.push_back(plan); }
    // The oldest entry, taken off; a null Ref when the queue is empty.
    Ref<PlaneController> Dequeue();
    void Clear() { items_.clear(); }

private:
    std::vector<Ref<PlaneController>> items_;
};

}  // namespace zorvik
