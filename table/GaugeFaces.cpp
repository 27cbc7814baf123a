/*
 * Turns a count of lit segments into the index lists of a gauge mesh's two sub-meshes. Find has to
 * succeed first: it loads the groups if needed and checks their indices against the mesh, so Light
 * can copy faces untested. Light rebuilds both lists in full on each call, with the caller's
 * vectors as working space.
 */
#include "table/GaugeFaces.h"

#include "engine/core/Log.h"
#include "engine/scene/MeshData.h"

namespace {
void Append(std::vector<int>& triangles, const VertexGroups::VertexGroup* group) {
    if (group != nullptr) {
        triangles.insert(triangles.end(), group->faces.begin(), group->faces.end());
    }
}

void Assign(std::vector<std::uint32_t>& subMesh, const std::vector<int>& triangles) {
    subMesh.assign(triangles.begin(), triangles.end());
}
}  // namespace

bool GaugeFaces::Find(VertexGroups& vertexGroups, const engine::MeshData& mesh,
                      std::span<const char* const> names, std::span<const VertexGroups::VertexGroup*> groups,
                      const std::string& gaugeName) {
    if (!vertexGroups.groups) {
        vertexGroups.Load();
    }
    if (!vertexGroups.complete) {
        return false;  // the reader has said why
    }
    if (mesh.subMeshes.size() < 2) {
        engine::Log::Error("Gauge " + gaugeName + " stays at rest: its mesh has no glowing sub-mesh");
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        groups[i] = vertexGroups.Get(names[i]);
        if (groups[i] == nullptr) {
            continue;
        }
        for (std::int16_t index : groups[i]->faces) {
            // The cast turns a negative index into a huge value, so one test covers both ends:
            // with 100 vertices, 0 to 99 pass while -1 and 100 are refused.
            if (static_cast<std::size_t>(index) >= mesh.VertexCount()) {
                engine::Log::Error("Gauge " + gaugeName + " stays at rest: group " + names[i] +
                                   " names vertex " + std::to_string(index) + " of a mesh with " +
                                   std::to_string(mesh.VertexCount()));
                return false;
            }
        }
    }
    return true;
}

void GaugeFaces::Light(engine::MeshData& mesh, std::span<const VertexGroups::VertexGroup* const> groups,
                       int lit, std::vector<int>& normalTriangles, std::vector<int>& glowTriangles) {
    normalTriangles.clear();
    glowTriangles.clear();
    const int last = static_cast<int>(groups.size()) - 1;
    // With 11 groups and lit = 3, groups 1 to 3 glow and 4 to 10 are plain; lit = 0 leaves the
    // glowing list empty. lit must not exceed last, since it indexes groups here.
    for (int k = 1; k <= lit; ++k) {
        Append(glowTriangles, groups[static_cast<std::size_t>(k)]);
    }
    for (int k = lit + 1; k <= last; ++k) {
        Append(normalTriangles, groups[static_cast<std::size_t>(k)]);
    }
    Append(normalTriangles, groups[0]);
    // The bounds stay as they were: the vertices do not move.
    Assign(mesh.subMeshes[0], normalTriangles);
    Assign(mesh.subMeshes[1], glowTriangles);
    mesh.MarkChanged();
}
