#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<AnimationKey> keysIn, int countIn, Interpolation interpolationIn,
                               bool rotationIn)
    : keys(std::move(keysIn)), count(countIn), interpolation(interpolationIn), rotation(rotationIn) {
    if (rotation) {
        // Neighbouring quaternions on the same hemisphere, so blending takes the short way round.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            float dot = 0.0f;
            for (int c = 0; c < 4; ++c) {
                dot += keys[i - 1].value[static_cast<std::size_t>(c)] *
                       keys[i].value[static_cast<std::size_t>(c)];
            }
            if (dot < 0.0f) {
                for (float& v : keys[i].value) {
                    v = -v;
                }
            }
        }
    }
}

float AnimationCurve::Tangent(std::size_t i, int c, bool wrap) const {
    const std::size_t n = keys.size();
    const auto value = [&](std::size_t k) { return keys[k].value[static_cast<std::size_t>(c)]; };
    if (n < 2) {
        return 0.0f;
    }
    // Slopes of the spans before and after key i; a looping clip whose last key repeats its first
    // sees across the seam, an open end continues its one span.
    float before = 0.0f, after = 0.0f;
    bool hasBefore = i > 0, hasAfter = i + 1 < n;
    if (hasBefore) {
        before = (value(i) - value(i - 1)) / (keys[i].time - keys[i - 1].time);
    }
    if (hasAfter) {
        after = (value(i + 1) - value(i)) / (keys[i + 1].time - keys[i].time);
    }
    if (wrap && n > 2 && !hasBefore) {
        before = (value(n - 1) - value(n - 2)) / (keys[n - 1].time - keys[n - 2].time);
        hasBefore = true;
    }
    if (wrap && n > 2 && !hasAfter) {
        after = (value(1) - value(0)) / (keys[1].time - keys[0].time);
        hasAfter = true;
    }
    if (!hasBefore) {
        return after;
    }
    if (!hasAfter) {
        return before;
    }
    // A key where the value turns or rests is a flat point, and no tangent is steeper than three
    // times either neighbouring slope: the curve never overshoots its keys (a camera path between
    // two keys above the glass stays above it).
    if (before * after <= 0.0f) {
        return 0.0f;
    }
    const float tangent = 0.5f * (before + after);
    const float limit = 3.0f * std::min(std::abs(before), std::abs(after));
    return std::clamp(tangent, -limit, limit);
}

void AnimationCurve::Evaluate(float t, bool wrap, float* out) const {
    const std::size_t n = keys.size();
    if (n == 0) {
        return;
    }
    const auto copy = [&](std::size_t k) {
        for (int c = 0; c < count; ++c) {
            out[c] = keys[k].value[static_cast<std::size_t>(c)];
        }
    };
    if (n == 1 || t <= keys.front().time) {
        copy(0);
        return;
    }
    if (t >= keys.back().time) {
        copy(n - 1);
        return;
    }
    // The span [keys[i], keys[i + 1]) that holds t.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const AnimationKey& key) { return time < key.time; });
    const std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
    const AnimationKey& a = keys[i];
    const AnimationKey& b = keys[i + 1];
    const float span = b.time - a.time;
    const float s = span > 0.0f ? (t - a.time) / span : 1.0f;
    switch (interpolation) {
        case Interpolation::STEP:
            copy(i);
            return;
        case Interpolation::LINEAR:
            for (int c = 0; c < count; ++c) {
                const auto k = static_cast<std::size_t>(c);
                out[c] = a.value[k] + (b.value[k] - a.value[k]) * s;
            }
            break;
        case Interpolation::SMOOTH: {
            const float s2 = s * s;
            const float s3 = s2 * s;
            const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
            const float h10 = s3 - 2.0f * s2 + s;
            const float h01 = -2.0f * s3 + 3.0f * s2;
            const float h11 = s3 - s2;
            for (int c = 0; c < count; ++c) {
                const auto k = static_cast<std::size_t>(c);
                out[c] = h00 * a.value[k] + h10 * span * Tangent(i, c, wrap) + h01 * b.value[k] +
                         h11 * span * Tangent(i + 1, c, wrap);
            }
            break;
        }
    }
    if (rotation) {
        const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
        if (length > 1e-6f) {
            for (int c = 0; c < 4; ++c) {
                out[c] /= length;
            }
        }
    }
}

}  // namespace engine
