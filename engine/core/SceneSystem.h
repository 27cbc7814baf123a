#pragma once
// A per-scene service that lives as long as the scene and outlives its objects (the physics world,
// for instance). Reached through Scene::System<T>().

namespace engine {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
};

}  // namespace engine
