/*
 * Looks up and clears one renderer's overrides; a failed lookup leaves the caller's colour
 * untouched, so it can hold a default.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

bool MaterialPropertyBlock::TryGetColor(const std::string& property, glm::vec4& color) const {
    auto found = colors.find(property);
    if (found == colors.end()) {
        return false;
    }
    color = found->second;
    return true;
}

void MaterialPropertyBlock::Clear() {
    colors.clear();
    mainTexture.reset();
}

}  // namespace engine
