#include "server/RateLimiter.h"

#include <algorithm>

namespace zorvik::server {

bool RateLimiter::Allow(const std::string& key) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Full buckets carry no information: forget them now and then so the map
    // stays as large as the set of recently busy keys.
    if (now - lastSweep_ > std::chrono::minutes(1)) {
        lastSweep_ = now;
        std::erase_if(buckets_, [&](const auto& entry) {
            const double refill = std::chrono::duration<double>(now - entry.second.last).count() * perSecond_;
            return entry.second.tokens + refill >= burst_;
        });
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!added) {
        b.tokens = std::min(burst_, b.tokens + std::chrono::duration<double>(now - b.last).count() * perSecond_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace zorvik::server
