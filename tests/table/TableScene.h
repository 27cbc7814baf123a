#pragma once
// The real table scene for tests: loaded from assets/scenes/table.json with every registered
// component type, with a temporary data directory for whatever the controller writes.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"

class TableScene {
public:
    TableScene();
    ~TableScene();

    /// Runs every Awake: bodies, colliders and the elements' set-up, without the controller's start-up.
    void Awake() { scene->Awake(); }

    engine::Scene& Scene() { return *scene; }
    engine::Object& Find(const std::string& path) { return scene->FindRequired(path); }
    /// The registry the scene was built with (component types known to scene files).
    static const engine::ComponentRegistry& Registry();
    /// Component types and "Type.field"s the generator left out of the scene file (not registered when
    /// it was written).
    static std::set<std::string> LeftOut();

private:
    std::filesystem::path dataDirectory;
    std::unique_ptr<engine::Scene> scene;
};
