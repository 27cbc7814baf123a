#pragma once
// A mesh on the CPU side: vertex positions, normals and texture coordinates, and sub-meshes as
// triangle index lists (one material each). Built by MeshBuilder or read from a scene file, held by a
// MeshFilter; the renderer uploads it, colliders read it. Vertices may be changed after creation:
// bump the version with MarkChanged() so the renderer uploads them again. Versions are unique across
// all meshes, so a cache keyed by a mesh's address and version never takes a new mesh built where a
// freed one lived for the one it saw.

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

struct Bounds {
    /// Centre of the box, scene units.
    Vector3 center{0.0f};
    /// Half sizes along x, y, z, scene units.
    Vector3 extents{0.0f};
};

class MeshData {
public:
    /// Vertex positions in the mesh's own frame, scene units.
    std::vector<Vector3> positions;
    /// Unit normals, one per vertex.
    std::vector<Vector3> normals;
    /// Texture coordinates, one per vertex (may be empty).
    std::vector<Vector2> uvs;
    /// Triangle lists, three indices into the vertex arrays per triangle; one list per material.
    std::vector<std::vector<std::uint32_t>> subMeshes;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const;
    /// Axis-aligned bounds of the positions (zero box when empty).
    Bounds ComputeBounds() const;
    /// Changes with every change (and every copy or assignment); the renderer re-uploads when it
    /// differs from what it saw.
    std::uint64_t Version() const { return version.value; }
    void MarkChanged() { version = Stamp(); }
    /// Appends another mesh's vertices and triangles; subMesh picks the list its triangles join.
    void Append(const MeshData& other, std::size_t subMesh = 0);
    /// Recomputes normals as area-weighted averages of the faces around each vertex.
    void RecalculateNormals();
    /// True when every index is in range and every array matches the position count.
    bool IsValid() const;

private:
    // A value never given out before: a copy or an assignment takes a fresh one too.
    struct Stamp {
        std::uint64_t value = Next();
        Stamp() = default;
        Stamp(const Stamp&) : value(Next()) {}
        Stamp& operator=(const Stamp&) {
            value = Next();
            return *this;
        }
        static std::uint64_t Next();
    };
    Stamp version;
};

}  // namespace engine
