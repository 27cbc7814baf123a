#pragma once
// A Catmull-Rom spline through control points (centripetal is not needed for our gentle ramps: this
// is the uniform form). Ramps and wire guides are swept along it.

#include <vector>

#include "engine/math/Types.h"

namespace engine {

class CatmullRom {
public:
    /// The curve passes through every point; the ends are extended by mirroring. Needs 2+ points.
    explicit CatmullRom(std::vector<Vector3> pointsIn) : points(std::move(pointsIn)) {}

    /// Number of spans (points - 1).
    std::size_t SpanCount() const { return points.size() < 2 ? 0 : points.size() - 1; }
    /// Point at t in [0, SpanCount()]: integer t are the control points.
    Vector3 Evaluate(float t) const;
    /// Unit tangent at t (direction of travel).
    Vector3 Tangent(float t) const;
    /// Evenly spaced samples in t: samplesPerSpan per span plus the last point.
    std::vector<Vector3> Sample(int samplesPerSpan) const;

private:
    Vector3 Control(long index) const;
    Vector3 Derivative(float t) const;

    std::vector<Vector3> points;
};

}  // namespace engine
