#pragma once
// Triangle mesh: vertex positions, normals and texture coordinates shared by one or more sub-meshes,
// each a triangle list drawn with its own material. Vertices and triangle lists may change at any
// time (gauges, the screen quad); the GPU copy is refreshed on the next draw that needs it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Positions in the object's frame, scene units.
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    void SetVertices(std::vector<glm::vec3> positions);
    /// Unit normals, one per vertex (missing ones are made by RecalculateNormals on upload).
    const std::vector<glm::vec3>& Normals() const { return normals; }
    void SetNormals(std::vector<glm::vec3> newNormals);
    /// Texture coordinates, one per vertex (0..1; missing ones read as 0).
    const std::vector<glm::vec2>& Uv() const { return uv; }
    void SetUv(std::vector<glm::vec2> coordinates);

    /// Number of sub-meshes (at least 1).
    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int count);
    /// Triangle list of a sub-mesh: three vertex indices per triangle.
    const std::vector<std::uint32_t>& Triangles(int subMesh = 0) const;
    /// Replaces a sub-mesh's triangle list (grows the sub-mesh count when needed).
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);

    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Axis-aligned bounds of the vertices in the object's frame.
    glm::vec3 BoundsMin() const { return boundsMin; }
    glm::vec3 BoundsMax() const { return boundsMax; }
    /// Half the size of the bounds (extents).
    glm::vec3 Extents() const { return (boundsMax - boundsMin) * 0.5f; }
    /// Counts changes (the GPU copy compares it).
    std::uint64_t Version() const { return version; }

    /// Binds the vertex arrays for drawing, uploading changes first; false without a GL context.
    bool Bind();
    /// Draws one sub-mesh's triangles (after Bind()).
    void DrawSubMesh(int subMesh);

private:
    void Changed();
    void Upload();

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<std::uint32_t>> subMeshes{1};
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    std::uint64_t version = 1;

    std::uint64_t uploadedVersion = 0;
    int generation = -1;
    unsigned vertexArray = 0, vertexBuffer = 0;
    std::vector<unsigned> indexBuffers;
    std::vector<int> indexCounts;
};

}  // namespace engine
