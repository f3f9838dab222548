#pragma once
// Requests per key (an account, or a name being signed in) as a token bucket:
// `burst` at once, then `perSecond` on average. Thread-safe.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zorvik::server {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    // True when the request may go on; false when the key is over its rate.
    bool Allow(const std::string& key);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::chrono::steady_clock::time_point lastSweep_{};
};

}  // namespace zorvik::server
