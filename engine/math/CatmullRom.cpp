/*
 * Evaluates a uniform Catmull-Rom curve, where the whole part of t picks the span between two
 * points and the fraction places the position within it. Evaluate and Derivative share that split
 * and take four neighbours from Control, which makes up the missing ones at the ends. Tangent
 * normalises the derivative, and Sample walks the spans through Evaluate.
 */
#include "engine/math/CatmullRom.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Mirrors the end's neighbour across the end point: points at 0 and 10 on an axis give 2 * 0 - 10
// = -10 before the start. Needs two points, which Evaluate and Derivative check first.
Vector3 CatmullRom::Control(long index) const {
    const long count = static_cast<long>(points.size());
    if (index < 0) {
        return points[0] * 2.0f - points[1];
    }
    if (index >= count) {
        return points[count - 1] * 2.0f - points[count - 2];
    }
    return points[static_cast<std::size_t>(index)];
}

Vector3 CatmullRom::Evaluate(float t) const {
    if (points.empty()) {
        return Vector3(0.0f);
    }
    if (points.size() == 1) {
        return points[0];
    }
    t = std::clamp(t, 0.0f, static_cast<float>(SpanCount()));
    // At t = SpanCount() floor would name a span past the last, so it is held to the last one:
    // with 3 points, t = 2 gives span 1 and u = 1.
    long span = std::min(static_cast<long>(std::floor(t)), static_cast<long>(SpanCount()) - 1);
    const float u = t - static_cast<float>(span);
    const Vector3 p0 = Control(span - 1), p1 = Control(span), p2 = Control(span + 1), p3 = Control(span + 2);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

Vector3 CatmullRom::Derivative(float t) const {
    if (points.size() < 2) {
        return Vector3(0.0f, 0.0f, 1.0f);
    }
    t = std::clamp(t, 0.0f, static_cast<float>(SpanCount()));
    long span = std::min(static_cast<long>(std::floor(t)), static_cast<long>(SpanCount()) - 1);
    const float u = t - static_cast<float>(span);
    const Vector3 p0 = Control(span - 1), p1 = Control(span), p2 = Control(span + 1), p3 = Control(span + 2);
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u * u);
}

Vector3 CatmullRom::Tangent(float t) const {
    const Vector3 d = Derivative(t);
    const float length = glm::length(d);
    // Coincident points can give a zero derivative; +z then stands in, as there is no length to
    // divide by.
    return length > 1e-9f ? d / length : Vector3(0.0f, 0.0f, 1.0f);
}

std::vector<Vector3> CatmullRom::Sample(int samplesPerSpan) const {
    std::vector<Vector3> samples;
    samplesPerSpan = std::max(samplesPerSpan, 1);
    const std::size_t spans = SpanCount();
    for (std::size_t s = 0; s < spans; ++s) {
        for (int i = 0; i < samplesPerSpan; ++i) {
            samples.push_back(
                Evaluate(static_cast<float>(s) + static_cast<float>(i) / static_cast<float>(samplesPerSpan)));
        }
    }
    if (!points.empty()) {
        samples.push_back(points.back());
    }
    return samples;
}

}  // namespace engine
