/*
 * Steps a 64-bit state by a fixed constant and scrambles a copy, so the sequence depends only on
 * the seed.
 */
#include "Random.h"

namespace audio {

std::uint64_t Random::Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Random::Uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>((Next() >> 40) * (1.0 / 16777216.0));
}

float Random::Bipolar() {
    return Uniform() * 2.0f - 1.0f;
}

}  // namespace audio
