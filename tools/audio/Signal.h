// Mono and stereo sample buffers of the sound generator, with the few mixing helpers every
// generator stage shares. Samples are floats in -1..1 at RATE samples per second.
#pragma once

#include <vector>

namespace audio {

constexpr int RATE = 44100;  // samples per second
constexpr double PI = 3.14159265358979323846;

using Signal = std::vector<float>;

struct Stereo {
    Signal left;
    Signal right;
};

// Number of samples in `seconds`.
int Samples(double seconds);

// Adds `src` × gain into `dst` starting at `offset`, growing `dst` when needed.
void MixInto(Signal& dst, const Signal& src, int offset, float gain = 1.0f);

// Adds `src` × gain into the periodic buffer `dst` (length = one period) starting at `offset`;
// whatever runs past the end wraps to the start, so tails of late events sound at the loop start.
void MixWrapped(Signal& dst, const Signal& src, int offset, float gain = 1.0f);

// Equal-power pan of a mono signal; pan -1 = left, +1 = right.
void MixPanned(Stereo& dst, const Signal& src, int offset, float gain, float pan, bool wrapped);

}  // namespace audio
