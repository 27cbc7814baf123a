#pragma once
// Time of recent frames (from the start of a frame's work until the renderer has caught up), for the
// app's report: the mean, the median and the 99th percentile. The frame runner records one sample per frame.

#include <cstddef>
#include <vector>

namespace engine {

class FrameStats {
public:
    /// Samples kept (the oldest are overwritten).
    static constexpr std::size_t CAPACITY = 8192;

    /// Records one frame's CPU time in milliseconds.
    void Add(double milliseconds);
    /// Frames recorded in total.
    long long Count() const { return count; }
    /// Mean CPU time of the kept frames, in ms (0 without frames).
    double MeanMilliseconds() const;
    /// Median time of the kept frames, in ms (nearest rank; 0 without frames).
    double MedianMilliseconds() const;
    /// 99th percentile of the kept frames' CPU time, in ms (nearest rank; 0 without frames).
    double Percentile99Milliseconds() const;
    /// Forgets every sample.
    void Clear();

private:
    double Percentile(double fraction) const;

    std::vector<double> samples;
    std::size_t next = 0;
    long long count = 0;
};

}  // namespace engine
