/*
 * Goes from a file or text to a complete scene in one call: read, parse, then run a SceneBuilder
 * to its end. LoadText and LoadFile own the scene while it is built, so an exception on the way
 * destroys it and the caller gets a complete scene or none.
 */
#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"

namespace engine {

nlohmann::json SceneLoader::Parse(std::string_view text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {  // bad syntax, or a number out of range
        throw SceneError(fileName, "", "", fileName + ": not valid JSON: " + error.what());
    }
}

nlohmann::json SceneLoader::ReadFile(const std::string& path) {
    // Binary mode leaves line ends as they are, so byte positions in parse errors match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SceneError(path, "", "", path + ": cannot open the scene file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::string SceneLoader::SceneName(const std::string& fileName) {
    // Only the last extension goes: "a.b.json" gives "a.b".
    return std::filesystem::path(fileName).stem().string();
}

void SceneLoader::Build(Scene& scene, const nlohmann::json& document, const std::string& fileName,
                        const ComponentRegistry& registry, Object* parent) {
    // The builder takes its document by value, so the caller's stays untouched and can be built
    // again.
    SceneBuilder builder(scene, document, fileName, registry, parent);
    builder.Finish();
}

std::unique_ptr<Scene> SceneLoader::LoadText(std::string_view text, const std::string& fileName,
                                             const ComponentRegistry& registry) {
    auto scene = std::make_unique<Scene>(SceneName(fileName));
    Build(*scene, Parse(text, fileName), fileName, registry);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path, const ComponentRegistry& registry) {
    auto scene = std::make_unique<Scene>(SceneName(path));
    Build(*scene, ReadFile(path), path, registry);
    return scene;
}

std::string SceneLoader::AssetPath(std::string_view relative) {
    // The source directory is fixed at compile time; whether the file exists is not checked here.
    return std::string(KORVANE_SOURCE_DIR) + "/assets/" + std::string(relative);
}

}  // namespace engine
