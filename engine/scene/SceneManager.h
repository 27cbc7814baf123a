#pragma once
// The app's active scene and the scenes loading towards it. Scenes are known by name (registered
// with their file). The frame runner calls Update() once per frame, outside any component code:
// that is where loads advance and where a scene replaces the active one (the old one is destroyed,
// the new one started), so a component may ask for a new scene from its own callbacks.

#include <memory>
#include <string>

#include "engine/scene/SceneLoadOperation.h"

namespace engine {

class ComponentRegistry;

class SceneManager {
public:
    /// Makes a scene file known by name ("Table" -> ".../assets/scenes/table.json").
    static void RegisterScene(const std::string& name, const std::string& path);
    /// The registry scene files are built with (ComponentRegistry::Global() by default).
    static void SetRegistry(const ComponentRegistry& registry);

    /// The scene the app runs, or null before the first one is active.
    static Scene* ActiveScene();
    /// Builds the scene now; it replaces the active scene at the next Update (at once if none is active).
    static void LoadScene(const std::string& name);
    /// Starts a background load; Update builds it for its budget each frame.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    /// Once per frame: advances background loads by about budgetSeconds and activates what may be.
    static void Update(double budgetSeconds = 0.004);
    /// Drops every scene, load and registration (tests, shutdown).
    static void Reset();
};

}  // namespace engine
