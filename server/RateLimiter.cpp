/*
 * Refills each bucket lazily from the time since its last use, so no timer is needed. With rate 2
 * and burst 10, a bucket at 0.5 tokens touched 3 s later holds 6.5, and Allow leaves 5.5.
 */
#include "server/RateLimiter.h"

#include <algorithm>

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (rate <= 0) {
        return true;
    }
    if (now - lastSweep > std::chrono::seconds(60)) {
        DropFullBuckets(now);
        lastSweep = now;
    }
    auto [it, created] = buckets.try_emplace(address, Bucket{burst, now});
    Bucket& bucket = it->second;
    double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, elapsed) * rate);
    bucket.updated = now;
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::DropFullBuckets(Clock::time_point now) {
    std::erase_if(buckets, [&](const auto& item) {
        double elapsed = std::chrono::duration<double>(now - item.second.updated).count();
        // A full bucket equals the one try_emplace would create, so erasing it changes no later
        // answer.
        return item.second.tokens + elapsed * rate >= burst;
    });
}
