#pragma once
// The GPU copy of a MeshData: one vertex buffer and an index buffer per sub-mesh, refreshed whenever
// the mesh's version changes (gauges and the screen quad change vertices at run time). Each renderer
// owns one; it touches GL only while drawing, so headless runs never make one.

#include <cstdint>
#include <vector>

#include "engine/scene/MeshData.h"

namespace engine {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Binds the mesh's vertex arrays, uploading it first when it is new or changed; false without GL.
    bool Bind(const MeshData& mesh);
    /// Draws one sub-mesh's triangles (after Bind()).
    void DrawSubMesh(int subMesh);
    /// Uploads done so far (tests, benchmarks).
    int Uploads() const { return uploads; }

private:
    void Upload(const MeshData& mesh);

    const MeshData* uploadedMesh = nullptr;
    std::uint64_t uploadedVersion = 0;
    int generation = -1;
    int uploads = 0;
    unsigned vertexArray = 0, vertexBuffer = 0;
    std::vector<unsigned> indexBuffers;
    std::vector<int> indexCounts;
    std::vector<float> packed;  // reused between uploads
};

}  // namespace engine
