#pragma once
// The speedometer on the table ("speedometer"): one mesh whose scale segments light up, ten of them
// for 20 ... 200 km/h, by moving their faces to the mesh's glowing sub-mesh.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "table/VertexGroups.h"

namespace engine {
class AudioSource;
class Mesh;
}  // namespace engine

class Speedometer : public engine::Component {
public:
    VertexGroups* vertexGroups = nullptr;
    engine::Mesh* mesh = nullptr;
    engine::AudioSource* speedSpeaker = nullptr;  ///< child "speedSpeaker"
    /// Index 0 "center", then "20" ... "200".
    std::array<const VertexGroups::VertexGroup*, 11> groups{};
    std::vector<int> normalTriangles, glowTriangles;
    int speed = 0;  ///< lit segments 0 ... 10 (not km/h)

    /// v in km/h; updateEqual rebuilds even when the lit count is unchanged.
    void SetSpeed(int v, bool updateEqual, bool playSound);
};
