// Deterministic generator of noise and variation (splitmix64). Every clip seeds its own, so the
// generator gives the same files on every run.
#pragma once

#include <cstdint>

namespace audio {

class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next();
    float Uniform();  // 0..1
    float Bipolar();  // -1..1
    float Range(float low, float high) { return low + (high - low) * Uniform(); }

private:
    std::uint64_t state;
};

}  // namespace audio
