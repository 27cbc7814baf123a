#pragma once
// A scene being loaded in the background: built a few objects per frame by SceneManager::Update,
// then held until allowSceneActivation lets it replace the active scene. No threads: the frame
// stays responsive because each frame builds only for its time budget.

#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class ComponentRegistry;
class SceneBuilder;

class SceneLoadOperation {
public:
    SceneLoadOperation(std::string sceneName, std::string path, const ComponentRegistry& registry);
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    /// When false, a finished load waits at Progress() 0.9 until it is set to true.
    bool allowSceneActivation = true;

    /// 0 to 0.9 while building, 0.9 when built (and held), 1 once the scene is active.
    float Progress() const;
    /// The scene has replaced the previous one.
    bool IsDone() const { return activated; }
    const std::string& SceneName() const { return name; }

    // Driven by SceneManager.
    /// Builds for about budgetSeconds (at least one object); the first call reads the file.
    void Advance(double budgetSeconds);
    bool IsBuilt() const;
    std::unique_ptr<Scene> TakeScene();
    void MarkActivated() { activated = true; }

private:
    std::string name;
    std::string path;
    const ComponentRegistry& registry;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuilder> builder;
    bool activated = false;
};

}  // namespace engine
