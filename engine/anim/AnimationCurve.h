#pragma once
// One animated value over time: keys of 1-4 floats, read between keys by step, linear or smooth
// interpolation. Smooth is a cubic Hermite curve through every key with no jump in speed, its
// tangents the mean of the neighbouring slopes, flat where the value turns or rests, and limited so
// that the value never overshoots the keys on either side of a span (monotone between keys). Rotations are
// 4-float quaternions (x, y, z, w), renormalised after reading.

#include <array>
#include <vector>

namespace engine {

enum class Interpolation { STEP, LINEAR, SMOOTH };

struct AnimationKey {
    float time = 0.0f;             ///< s from the start of the clip
    std::array<float, 4> value{};  ///< the first `count` entries are used
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// keys sorted by time (at least one); count floats per key (1-4).
    AnimationCurve(std::vector<AnimationKey> keysIn, int countIn, Interpolation interpolationIn,
                   bool rotationIn);

    /// Reads the curve at time t (s) into out[0..count). Before the first key and after the last the
    /// end values hold. wrap: the clip loops, so smooth tangents at both ends see the other end.
    void Evaluate(float t, bool wrap, float* out) const;

    int Count() const { return count; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    const std::vector<AnimationKey>& Keys() const { return keys; }
    Interpolation GetInterpolation() const { return interpolation; }

private:
    float Tangent(std::size_t i, int c, bool wrap) const;

    std::vector<AnimationKey> keys;
    int count = 1;
    Interpolation interpolation = Interpolation::LINEAR;
    bool rotation = false;  ///< quaternion keys: hemisphere-aligned at load, renormalised when read
};

}  // namespace engine
