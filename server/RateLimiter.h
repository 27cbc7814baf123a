#pragma once
// Per-address token buckets that stop floods: each new connection and each request takes one
// token; an address gets `rate` tokens a second up to `burst`. A rate of 0 turns the limit off.
// Buckets of addresses that have gone quiet are dropped, so memory stays bounded.

#include <chrono>
#include <string>
#include <unordered_map>

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// rate: tokens per second; burst: the most tokens an address can save up.
    RateLimiter(double rateIn, double burstIn) : rate(rateIn), burst(burstIn) {}

    /// Takes a token for address; false when it has none left.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());
    std::size_t TrackedAddresses() const { return buckets.size(); }

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void DropFullBuckets(Clock::time_point now);

    double rate;
    double burst;
    std::unordered_map<std::string, Bucket> buckets;
    Clock::time_point lastSweep{};
};
