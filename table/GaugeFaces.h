#pragma once
// What the speedometer and the tachometer share: a gauge mesh whose scale segments light by moving
// their faces from sub-mesh 0 (plain) to sub-mesh 1 (glowing). Built from the gauge's vertex groups;
// when those are broken, or name vertices the mesh does not have, the gauge stays at rest (the mesh
// as built, every face plain) and says so once in the error log.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "table/VertexGroups.h"

namespace engine {
class MeshData;
}  // namespace engine

class GaugeFaces {
public:
    /// Looks up names[i] into groups[i]; names[0] is the centre, always plain. False (the gauge stays
    /// at rest) when the data or a group is unusable; a missing group alone counts as one without faces.
    static bool Find(VertexGroups& vertexGroups, const engine::MeshData& mesh,
                     std::span<const char* const> names, std::span<const VertexGroups::VertexGroup*> groups,
                     const std::string& gaugeName);
    /// Segments 1 ... lit glow, lit + 1 ... the last and then the centre are plain.
    static void Light(engine::MeshData& mesh, std::span<const VertexGroups::VertexGroup* const> groups,
                      int lit, std::vector<int>& normalTriangles, std::vector<int>& glowTriangles);
};
