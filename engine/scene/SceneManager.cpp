/*
 * Keeps the app's scenes in one shared State: registered paths, the registry, the active scene and
 * the loads in order of request. A load enters through LoadScene or LoadSceneAsync and leaves
 * through Update, which swaps its scene in by Activate; with no active scene, LoadScene swaps it
 * in at once.
 */
#include "engine/scene/SceneManager.h"

#include <map>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

struct State {
    std::map<std::string, std::string> paths;
    const ComponentRegistry* registry = nullptr;
    std::unique_ptr<Scene> active;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads;
};

State& Current() {
    static State state;
    return state;
}

const std::string& PathOf(const std::string& name) {
    auto it = Current().paths.find(name);
    if (it == Current().paths.end()) {
        throw SceneError(name, "", "", "scene \"" + name + "\" is not registered");
    }
    return it->second;
}

const ComponentRegistry& Registry() {
    return Current().registry != nullptr ? *Current().registry : ComponentRegistry::Global();
}

void Activate(std::unique_ptr<Scene> scene) {
    State& state = Current();
    // The old scene goes first: its OnDestroy calls run while the new one is not started yet.
    state.active.reset();
    // Set before Start, so ActiveScene() already gives the new scene to code that Start runs.
    state.active = std::move(scene);
    state.active->Start();
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, const std::string& path) {
    Current().paths[name] = path;
}

void SceneManager::SetRegistry(const ComponentRegistry& registry) {
    // Kept by address, so the registry must outlive the loads that use it.
    Current().registry = &registry;
}

Scene* SceneManager::ActiveScene() {
    return Current().active.get();
}

void SceneManager::LoadScene(const std::string& name) {
    auto load = std::make_shared<SceneLoadOperation>(name, PathOf(name), Registry());
    // A budget of 1e9 seconds is over thirty years, so the whole scene is built in this call.
    load->Advance(1e9);
    if (Current().active == nullptr) {
        Activate(load->TakeScene());
        load->MarkActivated();
        return;
    }
    Current().loads.push_back(std::move(load));
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoadOperation>(name, PathOf(name), Registry());
    Current().loads.push_back(load);
    return load;
}

void SceneManager::Update(double budgetSeconds) {
    State& state = Current();
    for (std::size_t i = 0; i < state.loads.size(); ++i) {
        std::shared_ptr<SceneLoadOperation> load = state.loads[i];
        if (!load->IsBuilt()) {
            load->Advance(budgetSeconds);
        }
        if (load->IsBuilt() && load->allowSceneActivation) {
            // Removed before Activate, whose callbacks may queue further loads; the local
            // shared_ptr keeps the operation alive. At i = 0, --i wraps round and ++i brings it
            // back to 0, which is well defined for an unsigned type.
            state.loads.erase(state.loads.begin() + static_cast<long>(i));
            --i;
            Activate(load->TakeScene());
            load->MarkActivated();
        }
    }
}

void SceneManager::Reset() {
    State& state = Current();
    // A caller still holding a handle keeps its operation, but Update no longer advances it.
    state.loads.clear();
    state.active.reset();
    state.paths.clear();
    state.registry = nullptr;
}

}  // namespace engine
