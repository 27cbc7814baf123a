/*
 * Loads one scene in time slices: the first Advance reads the file and sets up a builder, later
 * calls build objects until the budget is spent, and TakeScene hands the finished scene to its new
 * owner.
 */
#include "engine/scene/SceneLoadOperation.h"

#include <chrono>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string sceneName, std::string pathIn,
                                       const ComponentRegistry& registryIn)
    : name(std::move(sceneName)), path(std::move(pathIn)), registry(registryIn) {}

SceneLoadOperation::~SceneLoadOperation() {
    // The builder refers to the scene: it goes first.
    builder.reset();
}

float SceneLoadOperation::Progress() const {
    if (activated) {
        return 1.0f;
    }
    if (builder == nullptr) {
        return 0.0f;
    }
    // Building fills the range up to 0.9: a Fraction of 0.6 shows as 0.54.
    return builder->IsDone() ? 0.9f : 0.9f * builder->Fraction();
}

bool SceneLoadOperation::IsBuilt() const {
    return builder != nullptr && builder->IsDone();
}

void SceneLoadOperation::Advance(double budgetSeconds) {
    const auto start = std::chrono::steady_clock::now();
    if (builder == nullptr) {
        scene = std::make_unique<Scene>(name);
        builder = std::make_unique<SceneBuilder>(*scene, SceneLoader::ReadFile(path), path, registry);
    }
    while (!builder->IsDone()) {
        builder->Advance(1);
        // Checked after each object, so even a zero budget builds one; reading the file counts
        // towards the budget of the first call.
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= budgetSeconds) {
            break;
        }
    }
}

std::unique_ptr<Scene> SceneLoadOperation::TakeScene() {
    // The builder stays behind, but once done it no longer touches the scene. IsBuilt stays true,
    // so a second call returns null.
    return IsBuilt() ? std::move(scene) : nullptr;
}

}  // namespace engine
