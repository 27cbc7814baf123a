/*
 * Keeps frame times in a ring buffer and computes the statistics from it on request. Order within
 * the buffer does not matter to them, so the ring is never unrolled.
 */
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

void FrameStats::Add(double milliseconds) {
    if (samples.size() < CAPACITY) {
        samples.push_back(milliseconds);
    } else {
        // Once full, next points at the oldest sample.
        samples[next] = milliseconds;
        next = (next + 1) % CAPACITY;
    }
    ++count;
}

double FrameStats::MeanMilliseconds() const {
    if (samples.empty()) {
        return 0;
    }
    return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

double FrameStats::MedianMilliseconds() const {
    return Percentile(0.5);
}

double FrameStats::Percentile99Milliseconds() const {
    return Percentile(0.99);
}

double FrameStats::Percentile(double fraction) const {
    if (samples.empty()) {
        return 0;
    }
    std::vector<double> sorted = samples;
    std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    // Nearest rank, made zero-based: for 5 samples and 0.5, ceil(2.5) is 3, so index 2.
    rank = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
    return sorted[rank];
}

void FrameStats::Clear() {
    samples.clear();
    next = 0;
    count = 0;
}

}  // namespace engine
