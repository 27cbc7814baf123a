#pragma once
// Procedural meshes for the table: boxes, spheres, cylinders, capsules, wall outlines extruded to a
// height, profiles swept along a spline (ramps, wire guides) and lathed profiles (bumpers). All are
// built in the object's own frame with y up; triangles wind counter-clockwise seen from outside.

#include <vector>

#include "engine/scene/MeshData.h"

namespace engine {

class MeshBuilder {
public:
    /// Box of full size (x, y, z) centred on the origin; hard edges.
    static MeshData Box(const Vector3& size);
    /// Sphere of radius around the origin; segments around y, rings from pole to pole.
    static MeshData Sphere(float radius, int segments = 24, int rings = 12);
    /// Cylinder along y of radius and full height, centred on the origin, with flat caps.
    static MeshData Cylinder(float radius, float height, int segments = 24);
    /// Capsule along y: full height (>= 2 radius) including the two half-sphere ends.
    static MeshData Capsule(float radius, float height, int segments = 24, int rings = 8);
    /// A closed outline of points (x, z) on the floor, extruded from y = 0 to y = height, with caps.
    /// Either winding works; the outline may be concave but must not cross itself.
    static MeshData Extrude(const std::vector<Vector2>& outline, float height);
    /// A cross-section (x across, y up, in the path's frame) swept along a Catmull-Rom spline through
    /// path; samplesPerSpan slices per span. closedProfile joins the last profile point to the first.
    /// Faces look to the left of the profile's walk: [-w, 0] -> [w, 0] is a floor facing up, and a
    /// channel [-w, h] -> [-w, 0] -> [w, 0] -> [w, h] faces inwards.
    static MeshData Sweep(const std::vector<Vector2>& profile, const std::vector<Vector3>& path,
                          int samplesPerSpan = 8, bool closedProfile = false);
    /// A profile of (radius, y) points, bottom to top, turned about the y axis. smooth shares normals
    /// across profile corners (round bumpers); otherwise every profile edge is a hard edge.
    static MeshData Lathe(const std::vector<Vector2>& profile, int segments = 24, bool smooth = true);
    /// Triangulates a simple polygon (either winding) by ear clipping: index triples into polygon.
    static std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& polygon);
};

}  // namespace engine
