/*
 * Opens and parses one JSON file, reporting both kinds of failure under the path exactly as the
 * caller gave it.
 */
#include "engine/anim/AnimationAsset.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/scene/SceneLoader.h"

namespace engine {

nlohmann::json ReadAnimationJson(const std::string& assetPath) {
    std::ifstream in(std::filesystem::path(assetPath).is_absolute() ? assetPath
                                                                    : SceneLoader::AssetPath(assetPath));
    if (!in) {
        throw std::runtime_error(assetPath + ": cannot read the file");
    }
    try {
        // The JSON library's exceptions do not derive from std::runtime_error, so without this
        // conversion they would slip past callers that catch only that type.
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(assetPath + ": " + e.what());
    }
}

}  // namespace engine
