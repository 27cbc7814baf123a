#pragma once
// Reading the JSON of an animation asset (animator controllers, timelines). A path under assets/ is
// looked up there; an absolute path (tests) is read as it is. A missing or malformed file throws
// std::runtime_error("<path>: <why>"), like every other broken animation asset.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

nlohmann::json ReadAnimationJson(const std::string& assetPath);

}  // namespace engine
