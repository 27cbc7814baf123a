#pragma once
// Named groups of a gauge mesh's vertices and faces, read from a data asset made with the mesh. The
// gauges beside it light the faces of a group by moving them to the mesh's glowing sub-mesh.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class VertexGroups : public engine::Component {
public:
    struct VertexGroup {
        std::string name;
        std::vector<std::int16_t> vertices;
        std::vector<std::int16_t> faces;  ///< three vertex indices per triangle
    };
    using GroupMap = std::map<std::string, VertexGroup>;

    /// Parsed assets shared by every instance, keyed by the asset's identity.
    static std::map<std::string, std::shared_ptr<GroupMap>> loadedGroups;
    std::string data;  ///< the data asset, a path under assets/ (scene)
    std::shared_ptr<GroupMap> groups;
};
