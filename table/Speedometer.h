#pragma once
// The speedometer on the table ("speedometer"): one mesh whose ten scale segments (20 ... 200 km/h)
// light up by moving their faces to the mesh's glowing sub-mesh. Set by the controller from the car's
// speed (cut scenes, the end of the Korvane mode, the attract animation, the table reset).

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "table/VertexGroups.h"

namespace engine {
class AudioSource;
class MeshData;
}  // namespace engine

class Speedometer : public engine::Component {
public:
    VertexGroups* vertexGroups = nullptr;
    engine::MeshData* mesh = nullptr;
    engine::AudioSource* speedSpeaker = nullptr;  ///< child "speedSpeaker"
    /// Index 0 "center", then "20" ... "200".
    std::array<const VertexGroups::VertexGroup*, 11> groups{};
    std::vector<int> normalTriangles, glowTriangles;
    int speed = 0;        ///< lit segments 0 ... 10 (not km/h)
    bool usable = false;  ///< the groups fit the mesh; otherwise the gauge stays at rest

    void Awake() override;
    void Start() override;

    /// v in km/h; updateEqual rebuilds even when the lit count is unchanged; playSound plays
    /// speedSpeaker after the rebuild.
    void SetSpeed(int v, bool updateEqual, bool playSound);
};
