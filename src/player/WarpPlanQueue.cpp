/*
 * Keeps waiting planes oldest first and matches them by object identity, not by row or position.
 */
#include "player/WarpPlanQueue.h"

#include <algorithm>

#include "world/PlaneController.h"

namespace zorvik {

bool WarpPlanQueue::Contains(const PlaneController* plan) const {
    return std::any_of(items_.begin(), items_.end(), [plan](const Ref<PlaneController>& r) { return r.Get() == plan; });
}

Ref<PlaneController> WarpPlanQueue::Dequeue() {
    // An empty queue yields a null reference, so front() is never reached.
    if (items_.empty()) return {};
    Ref<PlaneController> front = items_.front();
    items_.erase(items_.begin());
    return front;
}

}  // namespace zorvik
