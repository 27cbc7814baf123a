/*
 * Builds triangle meshes by two routes. Box and Extrude hand single triangles to
 * AddFacingTriangle, which turns each one towards a given outward direction and gives it three
 * vertices of its own, so edges are hard. Lathe and Sweep lay out rows of points for AddGrid,
 * where the order of the points decides which way faces look and shared vertices smooth the
 * normals. Sphere, Cylinder and Capsule only draw a profile and leave the rest to Lathe, and
 * Triangulate supplies the caps of Extrude. All triangles go into sub-mesh 0.
 */
#include "engine/scene/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/CatmullRom.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// Adds a triangle of fresh vertices wound so that its face normal agrees with outward.
void AddFacingTriangle(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                       Vector2 ua = Vector2(0), Vector2 ub = Vector2(0), Vector2 uc = Vector2(0)) {
    const Vector3 face = glm::cross(b - a, c - a);
    // The cross product's squared length is compared, so legs of 1e-6 give 1e-24 and the triangle
    // is dropped. Without this, normalize below would divide by zero for a collapsed triangle.
    if (glm::dot(face, face) < 1e-20f) {
        return;
    }
    // Swapping two corners reverses the winding. Their texture coordinates must move with them, or
    // the texture would be mirrored across the triangle.
    if (glm::dot(face, outward) < 0.0f) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    const Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    // Taken before the insert, so it is the index of the first of the three new vertices.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), {a, b, c});
    mesh.normals.insert(mesh.normals.end(), {normal, normal, normal});
    mesh.uvs.insert(mesh.uvs.end(), {ua, ub, uc});
    mesh.subMeshes[0].insert(mesh.subMeshes[0].end(), {base, base + 1, base + 2});
}

// The one empty list must exist because AddFacingTriangle and AddGrid write to subMeshes[0]
// without checking.
MeshData Empty() {
    MeshData mesh;
    mesh.subMeshes.resize(1);
    return mesh;
}

// Shoelace sum, positive when the points run counter-clockwise in the (x, y) plane. The square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; walked backwards it gives -1. The callers use
// only the sign.
float SignedArea(const std::vector<Vector2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& p = polygon[i];
        const Vector2& q = polygon[(i + 1) % polygon.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

// Twice the signed area of triangle a, b, c: positive when the path turns left at b, zero when the
// points are in line. For (0,0), (1,0), (1,1) it is 1.
float Cross2(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// A grid of rows x columns vertices; quads between neighbours; normals from the faces.
// Vertex (row, column) is at points[row * columns + column].
// flip reverses the winding. seamColumns averages the normals of the first and last column (a
// closed lathe's doubled seam).
void AddGrid(MeshData& mesh, const std::vector<Vector3>& points, const std::vector<Vector2>& uvs, int rows,
             int columns, bool flip = false, bool seamColumns = false) {
    // Built apart from mesh because RecalculateNormals redoes the normals of the whole mesh it is
    // called on and would overwrite those of parts added earlier.
    MeshData grid = Empty();
    grid.positions = points;
    grid.uvs = uvs;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            // a and b are neighbours in row r, d and e the vertices after them in row r + 1. With
            // 4 columns, r = 1 and c = 2 give a = 6, b = 7, d = 10, e = 11.
            const auto a = static_cast<std::uint32_t>(r * columns + c);
            const auto b = a + 1;
            const auto d = static_cast<std::uint32_t>((r + 1) * columns + c);
            const auto e = d + 1;
            for (auto [i, j, k] :
                 {std::array<std::uint32_t, 3>{a, b, d}, std::array<std::uint32_t, 3>{b, e, d}}) {
                const Vector3 face = glm::cross(points[j] - points[i], points[k] - points[i]);
                // Skips collapsed triangles, such as those at the pole of a lathe where a whole
                // row is one point; the quad's other triangle is still kept.
                if (glm::dot(face, face) > 1e-20f) {
                    if (flip) {
                        std::swap(j, k);
                    }
                    grid.subMeshes[0].insert(grid.subMeshes[0].end(), {i, j, k});
                }
            }
        }
    }
    // Must follow the flip, since the normals are computed from the winding of the stored
    // triangles.
    grid.RecalculateNormals();
    if (seamColumns) {
        for (int r = 0; r < rows; ++r) {
            // The two seam columns lie at the same points but are separate vertices, each with
            // normals from the faces on its own side only. Giving both the normalized sum hides
            // the seam in the shading.
            Vector3& first = grid.normals[static_cast<std::size_t>(r * columns)];
            Vector3& last = grid.normals[static_cast<std::size_t>(r * columns + columns - 1)];
            const Vector3 sum = first + last;
            if (glm::length(sum) > 1e-9f) {
                first = last = glm::normalize(sum);
            }
        }
    }
    mesh.Append(grid);
}

}  // namespace

MeshData MeshBuilder::Box(const Vector3& size) {
    MeshData mesh = Empty();
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n(0.0f);
            n[axis] = sign;
            // u and v are the two axes that span the face, in cyclic order: axis 0 gives u = 1 and
            // v = 2, axis 2 gives u = 0 and v = 1.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 corners[4];
            for (int k = 0; k < 4; ++k) {
                // The corners go round the face as (-u,-v), (+u,-v), (+u,+v), (-u,+v). The order
                // is the same for both signs, so on the negative side it winds inwards and
                // AddFacingTriangle turns it round.
                corners[k][axis] = sign * h[axis];
                corners[k][u] = (k == 1 || k == 2) ? h[u] : -h[u];
                corners[k][v] = (k >= 2) ? h[v] : -h[v];
            }
            AddFacingTriangle(mesh, corners[0], corners[1], corners[2], n, {0, 0}, {1, 0}, {1, 1});
            AddFacingTriangle(mesh, corners[0], corners[2], corners[3], n, {0, 0}, {1, 1}, {0, 1});
        }
    }
    return mesh;
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
    std::vector<Vector2> profile;
    // Two rings are the least that enclose a volume: with one, the profile would have just the two
    // poles, both on the axis, and every triangle would collapse.
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        // The angle runs from -90 to 90 degrees, bottom to top as Lathe needs for outward faces.
        // With 12 rings the step is 15 degrees, so i = 3 is -45 degrees: x = 0.707 radius and y =
        // -0.707 radius.
        const float a = -PI * 0.5f + PI * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    // The cosine of a rounded 90 degrees is not exactly zero. Setting the poles on the axis makes
    // each pole row a single point, so AddGrid can drop its collapsed triangles.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return Lathe(profile, segments, true);
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The three profile edges are the bottom cap, the wall and the top cap. Passing false for
    // smooth keeps the rims sharp.
    return Lathe({{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}}, segments, false);
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
    // Half the length of the straight part: radius 1 and height 4 give 1, so the tips are at y =
    // -2 and 2. A height below twice the radius gives 0, and the shape becomes a sphere of that
    // radius.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    rings = std::max(rings, 1);
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = -PI * 0.5f + PI * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
    }
    // Starts again at angle 0 on purpose: the last point of the lower half is (radius, -half) and
    // the first of this one is (radius, half), and the profile edge between them is the straight
    // wall.
    for (int i = 0; i <= rings; ++i) {
        const float a = PI * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
    }
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    return Lathe(profile, segments, true);
}

// A bottom-to-top profile with positive radii faces outwards; listing it top to bottom turns the
// faces inwards.
MeshData MeshBuilder::Lathe(const std::vector<Vector2>& profile, int segments, bool smooth) {
    MeshData mesh = Empty();
    segments = std::max(segments, 3);
    const int columns = segments + 1;  // the seam is doubled for texture coordinates
    auto ring = [&](std::size_t i, std::vector<Vector3>& points, std::vector<Vector2>& uvs) {
        for (int j = 0; j < columns; ++j) {
            // j % segments sends the last column back to angle 0, so its points match the first
            // column's exactly while u still reaches 1. With 4 segments the angles are 0, 90, 180,
            // 270, 0 and u is 0, 0.25, 0.5, 0.75, 1.
            const float theta = 2.0f * PI * static_cast<float>(j % segments) / static_cast<float>(segments);
            points.emplace_back(profile[i].x * std::sin(theta), profile[i].y, profile[i].x * std::cos(theta));
            uvs.emplace_back(static_cast<float>(j) / static_cast<float>(segments),
                             static_cast<float>(i) / static_cast<float>(profile.size() - 1));
        }
    };
    // Comes before any call of ring, which divides by profile.size() - 1.
    if (profile.size() < 2) {
        return mesh;
    }
    // One grid for the whole profile: neighbouring bands share their vertices, so normals blend
    // over the profile's corners.
    if (smooth) {
        std::vector<Vector3> points;
        std::vector<Vector2> uvs;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            ring(i, points, uvs);
        }
        AddGrid(mesh, points, uvs, static_cast<int>(profile.size()), columns, false, true);
    } else {
        // Each profile edge gets its own grid of two rows, so inner rings are stored twice and no
        // normal is shared across a corner. Around the axis the shading is still smooth.
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            std::vector<Vector3> points;
            std::vector<Vector2> uvs;
            ring(i, points, uvs);
            ring(i + 1, points, uvs);
            AddGrid(mesh, points, uvs, 2, columns, false, true);
        }
    }
    return mesh;
}

// Keeps a ring of the indices not yet cut off and removes one ear at a time, a corner whose
// triangle lies within the outline. A full run on n points gives n - 2 triangles, so 5 points
// yield 9 indices. Triples keep the winding of the polygon, and fewer than 3 points yield none.
std::vector<std::uint32_t> MeshBuilder::Triangulate(const std::vector<Vector2>& polygon) {
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> remaining(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        remaining[i] = static_cast<std::uint32_t>(i);
    }
    // Multiplying each cross product by this sign lets the tests below treat a clockwise outline
    // like a counter-clockwise one.
    const float orientation = SignedArea(polygon) >= 0.0f ? 1.0f : -1.0f;
    std::size_t guard = 0;
    while (remaining.size() > 3 && guard < polygon.size() * polygon.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            const std::size_t n = remaining.size();
            const Vector2& a = polygon[remaining[(i + n - 1) % n]];
            const Vector2& b = polygon[remaining[i]];
            const Vector2& c = polygon[remaining[(i + 1) % n]];
            // A skipped corner stays in the ring and is tried again on later passes, when cutting
            // its neighbours may have made it convex.
            if (Cross2(a, b, c) * orientation <= 1e-12f) {
                continue;  // reflex or flat corner
            }
            bool inside = false;
            for (std::size_t k = 0; k < n && !inside; ++k) {
                const Vector2& p = polygon[remaining[k]];
                // Compares addresses, not coordinates, to leave out the ear's own corners; this
                // works because all the references point into polygon.
                if (&p == &a || &p == &b || &p == &c) {
                    continue;
                }
                // The tests are strict, so a point lying exactly on the border of the ear does not
                // block it.
                inside = Cross2(a, b, p) * orientation > 0.0f && Cross2(b, c, p) * orientation > 0.0f &&
                         Cross2(c, a, p) * orientation > 0.0f;
            }
            if (inside) {
                continue;
            }
            triangles.insert(triangles.end(),
                             {remaining[(i + n - 1) % n], remaining[i], remaining[(i + 1) % n]});
            // The erase shifts the later entries, so the scan stops here and the next pass starts
            // over with the shorter ring.
            remaining.erase(remaining.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            break;  // self-crossing outline: give up on the rest
        }
    }
    // The last three corners form a triangle without a test. After an early stop more than three
    // remain, so only the ears found so far are returned.
    if (remaining.size() == 3) {
        triangles.insert(triangles.end(), remaining.begin(), remaining.end());
    }
    return triangles;
}

MeshData MeshBuilder::Extrude(const std::vector<Vector2>& outline, float height) {
    MeshData mesh = Empty();
    if (outline.size() < 3) {
        return mesh;
    }
    const float orientation = SignedArea(outline) >= 0.0f ? 1.0f : -1.0f;
    float perimeter = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2& p = outline[i];
        const Vector2& q = outline[(i + 1) % outline.size()];
        const Vector2 edge = q - p;
        const float length = glm::length(edge);
        // A repeated point, such as a closing copy of the first, makes an edge with no direction
        // and gets no wall.
        if (length < 1e-9f) {
            continue;
        }
        // In the (x, z) plane the outside of a positive-area outline is to the right of each edge.
        const Vector3 outward = orientation * Vector3(edge.y, 0.0f, -edge.x);
        // a and b lie on the floor, c and d above them. For the edge (1, 0) of a positive-area
        // outline, outward is (0, 0, -1), away from the interior on the +z side.
        const Vector3 a(p.x, 0, p.y), b(q.x, 0, q.y), c(p.x, height, p.y), d(q.x, height, q.y);
        // u is the length walked along the outline, so the texture keeps its scale from wall to
        // wall: after an edge of 3, an edge of 4 runs from u = 3 to u = 7.
        const float u0 = perimeter, u1 = perimeter + length;
        AddFacingTriangle(mesh, a, b, d, outward, {u0, 0}, {u1, 0}, {u1, height});
        AddFacingTriangle(mesh, a, d, c, outward, {u0, 0}, {u1, height}, {u0, height});
        perimeter = u1;
    }
    const std::vector<std::uint32_t> cap = Triangulate(outline);
    for (std::size_t i = 0; i + 2 < cap.size(); i += 3) {
        // The same triangles serve both caps. The outward vectors (0, 1, 0) and (0, -1, 0) make
        // AddFacingTriangle wind them oppositely, whichever way the outline runs.
        const Vector2 &p = outline[cap[i]], &q = outline[cap[i + 1]], &r = outline[cap[i + 2]];
        AddFacingTriangle(mesh, {p.x, height, p.y}, {q.x, height, q.y}, {r.x, height, r.y}, {0, 1, 0}, p, q,
                          r);
        AddFacingTriangle(mesh, {p.x, 0, p.y}, {q.x, 0, q.y}, {r.x, 0, r.y}, {0, -1, 0}, p, q, r);
    }
    return mesh;
}

MeshData MeshBuilder::Sweep(const std::vector<Vector2>& profile, const std::vector<Vector3>& path,
                            int samplesPerSpan, bool closedProfile) {
    MeshData mesh = Empty();
    if (profile.size() < 2 || path.size() < 2) {
        return mesh;
    }
    const CatmullRom spline(path);
    const int spans = static_cast<int>(spline.SpanCount());
    samplesPerSpan = std::max(samplesPerSpan, 1);
    // One more slice than steps, to include the end of the path: 3 spans of 8 samples need 25. The
    // parameter t counts spans, so slice 12 is at t = 1.5.
    const int slices = spans * samplesPerSpan + 1;

    // Frames keep the cross-section level: its x axis stays horizontal (ramps do not bank). Where
    // the path runs (nearly) vertical the last good frame is turned along with the tangent.
    std::vector<Vector3> centres, rights, ups;
    std::vector<float> distances;
    float distance = 0.0f;
    Vector3 previousTangent = spline.Tangent(0.0f);
    Vector3 right(1.0f, 0.0f, 0.0f);
    for (int s = 0; s < slices; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(samplesPerSpan);
        const Vector3 centre = spline.Evaluate(t);
        const Vector3 tangent = spline.Tangent(t);
        const Vector3 level = glm::cross(Vector3(0.0f, 1.0f, 0.0f), tangent);
        // For a unit tangent this length is the sine of its angle to the vertical, so the level
        // frame is used down to about 3 degrees from vertical. Closer than that, the direction of
        // the cross product is too unsteady to normalize.
        if (glm::length(level) > 0.05f) {
            right = glm::normalize(level);
        } else {
            const Vector3 axis = glm::cross(previousTangent, tangent);
            const float sinAngle = glm::length(axis);
            // With no measurable turn there is no axis to divide by sinAngle, so right is kept.
            // This is the case on the first slice, where previousTangent equals tangent.
            if (sinAngle > 1e-6f) {
                right = glm::angleAxis(std::atan2(sinAngle, glm::dot(previousTangent, tangent)),
                                       axis / sinAngle) *
                        right;
            }
            // Takes out any part of right along the tangent, so the frame stays square even when
            // the starting right (1, 0, 0) was not perpendicular to the path.
            right = glm::normalize(right - tangent * glm::dot(right, tangent));
        }
        // Updated on level slices too, so the first steep slice measures its turn from the slice
        // just before it.
        previousTangent = tangent;
        // Must run before centre is pushed, as centres.back() is still the previous slice. The sum
        // of these straight steps becomes the v texture coordinate.
        if (s > 0) {
            distance += glm::length(centre - centres.back());
        }
        centres.push_back(centre);
        rights.push_back(right);
        // For a tangent of +z and a right of +x this gives +y.
        ups.push_back(glm::normalize(glm::cross(tangent, right)));
        distances.push_back(distance);
    }
    // A closed profile of 4 points has 4 edges, the last one wrapping to point 0; an open one has
    // 3.
    const std::size_t edges = closedProfile ? profile.size() : profile.size() - 1;
    float across = 0.0f;
    for (std::size_t e = 0; e < edges; ++e) {
        const Vector2& p = profile[e];
        const Vector2& q = profile[(e + 1) % profile.size()];
        const float length = glm::length(q - p);
        std::vector<Vector3> points;
        std::vector<Vector2> uvs;
        for (int s = 0; s < slices; ++s) {
            for (const Vector2* v : {&p, &q}) {
                // Each slice adds two points, p's then q's, which is the two-column row order that
                // AddGrid expects.
                points.push_back(centres[s] + rights[s] * v->x + ups[s] * v->y);
                uvs.emplace_back(v == &p ? across : across + length, distances[s]);
            }
        }
        // A separate grid per profile edge keeps the profile's corners hard while shading runs
        // smoothly along the path. The flip is needed: for a floor edge along +x on a path along
        // +z, the unflipped normal is x cross z, which is -y.
        AddGrid(mesh, points, uvs, slices, 2, true);
        across += length;
    }
    return mesh;
}

}  // namespace engine
