#pragma once
// The tachometer on the table ("tachometer"): one mesh whose seven scale segments (1000 ... 7000 RPM)
// light up by moving their faces to the mesh's glowing sub-mesh. Set by the controller from the car's
// RPM (cut scenes, the end of the Korvane mode, the attract animation, the table reset).

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "table/VertexGroups.h"

namespace engine {
class AudioSource;
class MeshData;
}  // namespace engine

class Tachometer : public engine::Component {
public:
    VertexGroups* vertexGroups = nullptr;
    engine::MeshData* mesh = nullptr;
    engine::AudioSource* rpmSpeaker = nullptr;  ///< child "rpmSpeaker"
    /// Index 0 "center", then "1000" ... "7000".
    std::array<const VertexGroups::VertexGroup*, 8> groups{};
    std::vector<int> normalTriangles, glowTriangles;
    int rpm = 0;          ///< lit segments 0 ... 7
    bool usable = false;  ///< the groups fit the mesh; otherwise the gauge stays at rest

    void Awake() override;
    void Start() override;

    /// v in thousands of RPM; updateEqual rebuilds even when the lit count is unchanged; playSound plays
    /// rpmSpeaker after the rebuild.
    void SetRPM(int v, bool updateEqual, bool playSound);
};
