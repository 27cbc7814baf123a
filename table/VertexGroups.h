#pragma once
// Named groups of a gauge mesh's vertices and faces, read from a data asset made with the mesh (the
// layout is in table/VertexGroupFile.h). The gauges beside it light the faces of a group by moving
// them to the mesh's glowing sub-mesh. Each asset is parsed once per process and shared by every
// component that names it.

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
    /// One parsed asset: its groups and whether the whole file was read without a fault.
    struct Asset {
        std::shared_ptr<GroupMap> groups;
        bool complete = false;
    };

    /// Parsed assets shared by every instance, keyed by the asset's identity (its resolved path).
    static std::map<std::string, Asset> loadedGroups;
    std::string data;  ///< the data asset, a path under assets/ (scene)
    /// The groups of the asset, the same map the cache holds; none until loaded.
    std::shared_ptr<GroupMap> groups;
    /// The asset was read to its end without a fault; a gauge shows itself at rest otherwise.
    bool complete = false;

    void Start() override { Load(); }
    /// Drops the asset from the cache; components that still hold its groups keep them.
    void OnDestroy() override;

    /// Fills groups from the cache or from the data asset; a broken file logs one error line and
    /// leaves the groups read before the fault.
    void Load();
    /// The named group, or none (logged). Loads first when nothing is loaded yet.
    const VertexGroup* Get(const std::string& groupName);

private:
    std::string cacheKey;  // the identity the groups were cached under
};
