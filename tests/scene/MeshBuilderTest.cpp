/*
 * Checks generated meshes by measuring them instead of comparing vertex lists: enclosed volume,
 * bounds, normal length, triangle counts and flat area are held against values worked out by hand.
 * SignedVolume turns winding into a sign, so a shape that faces inwards fails the same check that
 * tests its size. The last two tests leave the builder's own calls: one reads shapes from scene
 * text through the component registry and loader, the other follows the version numbers of
 * MeshData through building, change, copy and assignment.
 */
#include "engine/scene/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"

namespace {

using engine::MeshBuilder;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

constexpr float PI = 3.14159265f;

// Volume enclosed by the triangles; positive only when they all wind outwards.
float SignedVolume(const MeshData& mesh) {
    // Summed in double because terms of both signs partly cancel, and float rounding would build
    // up over a finely divided sphere.
    double volume = 0.0;
    for (const auto& list : mesh.subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vector3 &a = mesh.positions[list[i]], &b = mesh.positions[list[i + 1]],
                          &c = mesh.positions[list[i + 2]];
            // Each triangle spans a tetrahedron with the origin, of volume a·(b×c)/6. On a closed
            // surface the parts outside the shape cancel, so the origin need not lie inside it.
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return static_cast<float>(volume);
}

TEST(MeshBuilderTest, ClosedShapesEncloseTheirVolumeFacingOut) {
    const std::vector<Vector2> lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 4
    // The same outline walked the other way. Both orders are expected to give +2 (area 4 times
    // depth 0.5), so Extrude has to face the mesh outwards whichever way its input winds.
    const std::vector<Vector2> lShapeClockwise(lShape.rbegin(), lShape.rend());
    struct Case {
        const char* name;
        std::function<MeshData()> build;
        float volume;
        float tolerance;  // fraction: tessellation makes round shapes a little smaller
        // Half the size along each axis. The centre is not compared, so these cases do not pin
        // down where a shape sits.
        Vector3 extents;
    };
    // Expected volumes are the exact formulas. The capsule's height of 3 includes its caps: less
    // two radii of 0.5 it leaves a cylinder 2 high, plus one whole sphere made of the two halves.
    const Case cases[] = {
        {"box",
         [] {
             return MeshBuilder::Box({1, 2, 3});
         },
         6.0f,
         1e-5f,
         {0.5f, 1, 1.5f}},
        {"sphere",
         [] { return MeshBuilder::Sphere(0.5f, 48, 24); },
         4.0f / 3.0f * PI * 0.125f,
         0.02f,
         {0.5f, 0.5f, 0.5f}},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 64); },
         PI * 0.25f * 2.0f,
         0.01f,
         {0.5f, 1, 0.5f}},
        {"capsule",
         [] { return MeshBuilder::Capsule(0.5f, 3.0f, 64, 16); },
         PI * 0.25f * 2.0f + 4.0f / 3.0f * PI * 0.125f,
         0.02f,
         {0.5f, 1.5f, 0.5f}},
        {"extrude", [&] { return MeshBuilder::Extrude(lShape, 0.5f); }, 2.0f, 1e-5f, {1, 0.25f, 1.5f}},
        {"extrude clockwise",
         [&] { return MeshBuilder::Extrude(lShapeClockwise, 0.5f); },
         2.0f,
         1e-5f,
         {1, 0.25f, 1.5f}},
        {"lathe",
         [] {
             // The profile is pairs of radius and height. It gives a cylinder of radius 1 and
             // height 1 (volume PI) under a cone frustum 0.5 high that narrows from radius 1 to
             // 0.5, together about 4.06.
             return MeshBuilder::Lathe({{0, 0}, {1, 0}, {1, 1}, {0.5f, 1.5f}, {0, 1.5f}}, 64, false);
         },
         PI * 1.0f + PI / 3.0f * 0.5f * (1.0f + 0.5f + 0.25f),
         0.01f,
         {1, 0.75f, 1}},
    };
    for (const Case& c : cases) {
        const MeshData mesh = c.build();
        EXPECT_TRUE(mesh.IsValid()) << c.name;
        EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance) << c.name;
        const engine::Bounds bounds = mesh.ComputeBounds();
        EXPECT_NEAR(glm::length(bounds.extents - c.extents), 0.0f, 1e-3f) << c.name;
        for (const Vector3& n : mesh.normals) {
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
        }
    }
}

TEST(MeshBuilderTest, TriangulatesConcaveOutlines) {
    const std::vector<Vector2> comb = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2},
                                       {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // area 10 - 2 notches
    const auto triangles = MeshBuilder::Triangulate(comb);
    // A simple polygon with n corners splits into n - 2 triangles, here 12 corners into 10
    // triangles and 30 indices. It is an ASSERT because the loop below reads indices in threes.
    ASSERT_EQ(triangles.size(), (comb.size() - 2) * 3);
    float area = 0.0f;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector2 &a = comb[triangles[i]], &b = comb[triangles[i + 1]], &c = comb[triangles[i + 2]];
        // Taking the absolute value leaves winding untested, but overlapping triangles or one laid
        // across a notch would push the sum above 8.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    EXPECT_NEAR(area, 8.0f, 1e-5f);
}

TEST(MeshBuilderTest, SweptRampFloorFacesUpAndFollowsThePath) {
    // A flat floor 0.4 wide, rising along a curve; it stays level across (no banking).
    const std::vector<Vector3> path = {{0, 0, 0}, {0, 0.2f, 1}, {1, 0.4f, 2}, {2, 0.6f, 2}};
    const MeshData ramp = MeshBuilder::Sweep({{-0.2f, 0}, {0.2f, 0}}, path, 8);
    ASSERT_TRUE(ramp.IsValid());
    // Four path points make 3 spans of 8 steps, and the two-point profile has a single edge, so
    // each step adds one quad: 48 triangles.
    EXPECT_EQ(ramp.TriangleCount(), 3u * 8u * 2u);
    for (const Vector3& n : ramp.normals) {
        // A y above 0.8 keeps every normal within about 37 degrees of straight up, so a floor
        // wound upside down fails.
        EXPECT_GT(n.y, 0.8f);
    }
    const engine::Bounds b = ramp.ComputeBounds();
    EXPECT_NEAR(b.center.y + b.extents.y, 0.6f, 1e-4f);
    EXPECT_NEAR(b.center.y - b.extents.y, 0.0f, 1e-4f);
    // A closed circle profile (a wire) encloses its tube's volume only with caps; here check it is a tube.
    std::vector<Vector2> circle;
    // Sixteen points at steps of PI/8 go round once without repeating the first. The closing edge
    // comes from Sweep's last argument, which is why 16 points give 16 sides below and not 15.
    for (int i = 0; i < 16; ++i) {
        circle.emplace_back(0.01f * std::cos(static_cast<float>(i) * PI / 8),
                            0.01f * std::sin(static_cast<float>(i) * PI / 8));
    }
    const MeshData wire = MeshBuilder::Sweep(circle, path, 8, true);
    EXPECT_TRUE(wire.IsValid());
    EXPECT_EQ(wire.TriangleCount(), 16u * 24u * 2u);
}

TEST(MeshBuilderTest, MeshFilterReadsShapesFromAScene) {
    engine::ComponentRegistry registry;
    engine::MeshFilter::Register(registry);
    auto scene = engine::SceneLoader::LoadText(R"({"objects": [{"name": "bumper", "components": [
        {"type": "MeshFilter", "shapes": [
            {"kind": "cylinder", "radius": 0.2, "height": 0.1},
            {"kind": "sphere", "radius": 0.1, "position": [0, 0.1, 0], "subMesh": 1}]}]}]})",
                                               "bumper.json", registry);
    const MeshData& mesh = *scene->FindRequired("/bumper").RequireComponent<engine::MeshFilter>().Mesh();
    // The cylinder names no subMesh and lands in list 0, while the sphere asks for list 1.
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    EXPECT_FALSE(mesh.subMeshes[0].empty());
    EXPECT_FALSE(mesh.subMeshes[1].empty());
    // The top is the sphere's: centre at 0.1 plus radius 0.1. If the position were ignored it
    // would reach only 0.1.
    EXPECT_NEAR(mesh.ComputeBounds().center.y + mesh.ComputeBounds().extents.y, 0.2f, 1e-4f);
    EXPECT_TRUE(mesh.IsValid());
}

}  // namespace

namespace {

// The renderer knows a mesh by its address and version: a mesh built where a freed one lived, a copy
// and an assigned mesh must never show a version that was given out before.
TEST(MeshBuilderTest, EveryMeshAndEveryChangeHasAVersionOfItsOwn) {
    std::uint64_t freed = 0;
    const MeshData* freedAt = nullptr;
    {
        auto first = std::make_unique<MeshData>();
        freed = first->Version();
        freedAt = first.get();
    }
    auto second = std::make_unique<MeshData>();
    // The allocator may or may not reuse the freed block. The check must hold either way, and the
    // message tells which case ran.
    EXPECT_NE(second->Version(), freed) << (second.get() == freedAt ? "same address" : "other address");
    const std::uint64_t before = second->Version();
    EXPECT_EQ(second->Version(), before) << "reading changes nothing";
    second->MarkChanged();
    EXPECT_NE(second->Version(), before);
    const MeshData copy = *second;
    EXPECT_NE(copy.Version(), second->Version());
    const std::uint64_t held = second->Version();
    *second = copy;
    // Assignment has to produce a third number: keeping the held one would hide the new contents
    // from a cache, and taking the copy's would leave two meshes with the same version.
    EXPECT_NE(second->Version(), held);
    EXPECT_NE(second->Version(), copy.Version());
}

}  // namespace
