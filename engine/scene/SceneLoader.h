#pragma once
// Builds scenes from scene files (JSON, format in engine/scene/README.md) with the component types
// of a ComponentRegistry. Failures throw SceneError naming the file, object path and field.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class SceneLoader {
public:
    /// Reads and builds a scene file; the scene is named after the file's stem and not yet started.
    static std::unique_ptr<Scene> LoadFile(const std::string& path,
                                           const ComponentRegistry& registry = ComponentRegistry::Global());
    /// Builds a scene from JSON text; fileName is used in error messages.
    static std::unique_ptr<Scene> LoadText(std::string_view text, const std::string& fileName,
                                           const ComponentRegistry& registry = ComponentRegistry::Global());
    /// Adds the objects of a parsed scene file under parent (the root when nullptr) of an existing
    /// scene and runs its sections. Awake/Start follow the scene's state (see Scene).
    static void Build(Scene& scene, const nlohmann::json& document, const std::string& fileName,
                      const ComponentRegistry& registry = ComponentRegistry::Global(),
                      Object* parent = nullptr);
    /// The path of a file under the source tree's assets/ folder ("scenes/table.json").
    static std::string AssetPath(std::string_view relative);
    /// Parses scene JSON; bad JSON throws SceneError naming fileName.
    static nlohmann::json Parse(std::string_view text, const std::string& fileName);
    /// Reads and parses a scene file (SceneError when it cannot be read).
    static nlohmann::json ReadFile(const std::string& path);
    /// A scene's name from its file name: the stem ("table" for "scenes/table.json").
    static std::string SceneName(const std::string& fileName);
};

}  // namespace engine
