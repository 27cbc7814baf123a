/*
 * Copies a mesh into GL buffers and draws it one sub-mesh at a time. Bind compares the GL context,
 * the mesh and its version with those of the last upload, calls Upload if something changed, and
 * leaves the vertex array bound. DrawSubMesh relies on that binding and on the index counts Upload
 * stored, so Bind must succeed first.
 */
#include "engine/render/GpuMesh.h"

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

constexpr int FLOATS_PER_VERTEX = 8;  // position 3, normal 3, uv 2

}  // namespace

GpuMesh::~GpuMesh() {
    // Handles belong to the context that made them; once it is gone, the same numbers could name
    // another mesh's objects.
    if (vertexArray && Window::ContextAlive(generation)) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(static_cast<GLsizei>(indexBuffers.size()), indexBuffers.data());
    }
}

bool GpuMesh::Bind(const MeshData& mesh) {
    if (!Window::Current()) {
        return false;
    }
    // This check comes before the version check: forgetting the mesh forces a fresh upload into
    // the new context.
    if (generation != Window::ContextGeneration()) {
        vertexArray = vertexBuffer = 0;  // the old context took them
        indexBuffers.clear();
        indexCounts.clear();
        uploadedMesh = nullptr;
        generation = Window::ContextGeneration();
    }
    if (uploadedMesh != &mesh || uploadedVersion != mesh.Version()) {
        Upload(mesh);
    }
    glBindVertexArray(vertexArray);
    return true;
}

// Interleaves the vertices, filters the indices and refills the buffers, creating only those that
// do not exist yet. Missing normals point up (+y) and missing uvs stay 0 from the assign.
void GpuMesh::Upload(const MeshData& mesh) {
    const std::size_t count = mesh.positions.size();
    packed.assign(count * FLOATS_PER_VERTEX, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* out = &packed[i * FLOATS_PER_VERTEX];
        out[0] = mesh.positions[i].x, out[1] = mesh.positions[i].y, out[2] = mesh.positions[i].z;
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0.0f, 1.0f, 0.0f);
        out[3] = n.x, out[4] = n.y, out[5] = n.z;
        if (i < mesh.uvs.size()) {
            out[6] = mesh.uvs[i].x, out[7] = mesh.uvs[i].y;
        }
    }
    if (!vertexArray) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertexBuffer);
    }
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(float)), packed.data(),
                 GL_DYNAMIC_DRAW);
    // The stride is 8 floats, 32 bytes: normals start at byte 12 and uvs at byte 24. Attributes 0,
    // 1 and 2 are position, normal and uv.
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    while (indexBuffers.size() < mesh.subMeshes.size()) {
        unsigned buffer = 0;
        glGenBuffers(1, &buffer);
        indexBuffers.push_back(buffer);
    }
    // Index buffers are kept when a mesh has fewer sub-meshes than before; their count of 0 makes
    // DrawSubMesh skip them.
    indexCounts.assign(indexBuffers.size(), 0);
    std::vector<std::uint32_t> indices;
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& list = mesh.subMeshes[s];
        indices.clear();
        // Takes whole triangles only: a list of 7 indices gives two, and the last index is
        // dropped.
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            if (list[i] < count && list[i + 1] < count && list[i + 2] < count) {
                indices.insert(indices.end(), {list[i], list[i + 1],
                                               list[i + 2]});  // bad indices would read past the buffer
            }
        }
        indexCounts[s] = static_cast<int>(indices.size());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[s]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_DYNAMIC_DRAW);
    }
    uploadedMesh = &mesh;
    uploadedVersion = mesh.Version();
    ++uploads;
}

void GpuMesh::DrawSubMesh(int subMesh) {
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= indexCounts.size() || indexCounts[subMesh] == 0) {
        return;
    }
    // The vertex array remembers just one index buffer, the last one bound, so each sub-mesh binds
    // its own before drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[static_cast<std::size_t>(subMesh)]);
    glDrawElements(GL_TRIANGLES, indexCounts[static_cast<std::size_t>(subMesh)], GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
