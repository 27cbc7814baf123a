/*
 * Keeps a triangle mesh in main memory and mirrors it into OpenGL buffers when it is drawn. Every
 * setter ends in Changed, which raises version; Bind compares that with uploadedVersion and calls
 * Upload when they differ, so several edits between two draws cost one upload. DrawSubMesh works
 * from what the last upload stored and relies on Bind having bound the vertex array just before.
 * The GL handles belong to one context, identified by generation, and are dropped when the context
 * is replaced.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

constexpr int FLOATS_PER_VERTEX = 8;  // position 3, normal 3, uv 2

}  // namespace

Mesh::~Mesh() {
    // GL names mean something only in the context that made them, so they are deleted only while
    // that context is alive.
    if (Window::ContextAlive(generation)) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(static_cast<GLsizei>(indexBuffers.size()), indexBuffers.data());
    }
}

void Mesh::SetVertices(std::vector<glm::vec3> positions) {
    vertices = std::move(positions);
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
    } else {
        boundsMin = boundsMax = vertices.front();
        for (const glm::vec3& v : vertices) {
            boundsMin = glm::min(boundsMin, v);
            boundsMax = glm::max(boundsMax, v);
        }
    }
    Changed();
}

void Mesh::SetNormals(std::vector<glm::vec3> newNormals) {
    normals = std::move(newNormals);
    Changed();
}

void Mesh::SetUv(std::vector<glm::vec2> coordinates) {
    uv = std::move(coordinates);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    // Shrinking drops the triangle lists at the end; new sub-meshes start empty. A count of 0 or
    // less becomes 1.
    subMeshes.resize(static_cast<std::size_t>(std::max(count, 1)));
    Changed();
}

const std::vector<std::uint32_t>& Mesh::Triangles(int subMesh) const {
    static const std::vector<std::uint32_t> none;
    return subMesh >= 0 && subMesh < SubMeshCount() ? subMeshes[static_cast<std::size_t>(subMesh)] : none;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        return;
    }
    if (subMesh >= SubMeshCount()) {
        subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    // Cuts off an incomplete last triangle: 7 indices become 7 / 3 * 3 = 6. Indices beyond the
    // vertex count are kept here and filtered in Upload, so triangles may be set before their
    // vertices.
    indices.resize(indices.size() / 3 * 3);
    subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (const auto& triangles : subMeshes) {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
                continue;
            }
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // makes large faces weigh more in the shared vertex normals.
            glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (glm::vec3& n : sums) {
        float length = glm::length(n);
        // Vertices used by no triangle, or whose faces cancel out, get an up normal instead of a
        // division by zero.
        n = length > 0 ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals = std::move(sums);
    Changed();
}

void Mesh::Changed() {
    ++version;
}

bool Mesh::Bind() {
    if (!Window::Current()) {
        return false;
    }
    // Handles of an earlier context are forgotten, not deleted, because the new context may use
    // the same numbers for other objects. Version starts at 1 and only rises, so an
    // uploadedVersion of 0 forces an upload.
    if (generation != Window::ContextGeneration()) {
        vertexArray = vertexBuffer = 0;
        indexBuffers.clear();
        indexCounts.clear();
        uploadedVersion = 0;
        generation = Window::ContextGeneration();
    }
    if (uploadedVersion != version) {
        Upload();
    }
    glBindVertexArray(vertexArray);
    return true;
}

void Mesh::Upload() {
    // A normal list of the wrong length is replaced as a whole, not filled up. From here on
    // normals[i] exists for each vertex.
    if (normals.size() != vertices.size()) {
        RecalculateNormals();
    }
    std::vector<float> packed(vertices.size() * FLOATS_PER_VERTEX, 0.0f);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        float* out = &packed[i * FLOATS_PER_VERTEX];
        out[0] = vertices[i].x, out[1] = vertices[i].y, out[2] = vertices[i].z;
        out[3] = normals[i].x, out[4] = normals[i].y, out[5] = normals[i].z;
        if (i < uv.size()) {
            out[6] = uv[i].x, out[7] = uv[i].y;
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
    // Each vertex takes 8 floats, 32 bytes: position at byte 0, normal at 12, uv at 24. The
    // attribute numbers 0, 1 and 2 must match the shaders' inputs.
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Buffers are only added; after the sub-mesh count shrinks, the spare ones stay for reuse and
    // the destructor frees them.
    while (indexBuffers.size() < subMeshes.size()) {
        unsigned buffer = 0;
        glGenBuffers(1, &buffer);
        indexBuffers.push_back(buffer);
    }
    indexCounts.assign(subMeshes.size(), 0);
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        std::vector<std::uint32_t> indices;
        indices.reserve(subMeshes[s].size());
        for (std::size_t i = 0; i + 2 < subMeshes[s].size(); i += 3) {
            const std::uint32_t* t = &subMeshes[s][i];
            if (t[0] < vertices.size() && t[1] < vertices.size() && t[2] < vertices.size()) {
                indices.insert(indices.end(), t, t + 3);  // a bad index would read past the buffer
            }
        }
        indexCounts[s] = static_cast<int>(indices.size());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[s]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_DYNAMIC_DRAW);
    }
    // Must come last: RecalculateNormals above raises version itself, and recording an earlier
    // value would make the next Bind upload again.
    uploadedVersion = version;
}

void Mesh::DrawSubMesh(int subMesh) {
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= indexCounts.size() || indexCounts[subMesh] == 0) {
        return;
    }
    // A vertex array remembers a single index buffer, so the one for this sub-mesh has to be bound
    // before each draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[static_cast<std::size_t>(subMesh)]);
    glDrawElements(GL_TRIANGLES, indexCounts[static_cast<std::size_t>(subMesh)], GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
