#pragma once
// A scene: a tree of objects under an invisible root, their components' lifecycle, and per-scene
// systems (physics). Built by code or by SceneLoader from a scene file; the app drives it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name = "");
    /// Runs OnDestroy of every component (children before parents), frees the objects, then the systems.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }

    /// The invisible root; its children are the scene's top-level objects. Its path is "/".
    Object& Root() { return *root; }
    const Object& Root() const { return *root; }

    /// Creates an object under parent (the root when nullptr).
    Object& CreateObject(std::string objectName, Object* parent = nullptr);
    /// Destroys an object and its subtree now: OnDestroy of each component, then removal.
    /// Do not destroy the object whose component is currently running.
    void Destroy(Object& object);

    /// Runs the pending Awake calls (by execution order), e.g. to set up a scene loaded in the background.
    void Awake();
    /// Runs pending Awake calls, then every Start (by execution order). Once started, new
    /// components are awoken and started as they are added.
    void Start();
    bool IsStarted() const { return started; }
    /// While a batch is open, added components wait (no Awake/Start even in a started scene);
    /// EndBatch lets them run. Scene loading opens one so fields are set before any Awake.
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

    /// Finds by path from the root ("a/b" and "/a/b" are the same here); nullptr when missing.
    Object* FindOptional(std::string_view path) const;
    /// FindOptional that throws ObjectNotFoundError with the path in its message.
    Object& FindRequired(std::string_view path) const;
    /// First component of type T anywhere in the scene (hierarchy order), or nullptr.
    template <class T>
    T* FindComponent() const {
        return root->GetComponentInChildren<T>();
    }

    /// The scene's system of type T, created on first use.
    template <class T>
    T& System();
    /// The scene's system of type T if it exists.
    template <class T>
    T* FindSystem() const;

private:
    friend class Object;

    void Register(Component& component);
    void RunAwake(std::vector<Component*> batch);
    void RunStart(std::vector<Component*> batch);
    void Forget(Object& object);
    static void SortByExecutionOrder(std::vector<Component*>& batch);

    std::string name;
    std::map<std::type_index, std::unique_ptr<SceneSystem>> systems;
    std::unique_ptr<Object> root;
    std::vector<Component*> pendingAwake;
    std::vector<Component*> pendingStart;
    std::uint64_t nextSequence = 1;
    bool started = false;
    bool tearingDown = false;
    int batchDepth = 0;
};

template <class T>
T& Scene::System() {
    auto& slot = systems[std::type_index(typeid(T))];
    if (!slot) {
        slot = std::make_unique<T>(*this);
    }
    return static_cast<T&>(*slot);
}

template <class T>
T* Scene::FindSystem() const {
    auto it = systems.find(std::type_index(typeid(T)));
    return it == systems.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace engine
