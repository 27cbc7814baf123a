/*
 * Stores a surface's named properties in maps, with fallbacks for names never set. Clone copies
 * the maps but shares the textures, since those are held by shared pointer.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind shaderIn) : shader(shaderIn) {
    colors["_Color"] = glm::vec4(1.0f);
    colors["_EmissionColor"] = glm::vec4(0.0f);
}

std::shared_ptr<Material> Material::Clone() const {
    return std::make_shared<Material>(*this);
}

void Material::SetColor(const std::string& property, const glm::vec4& color) {
    colors[property] = color;
}

glm::vec4 Material::GetColor(const std::string& property) const {
    if (auto found = colors.find(property); found != colors.end()) {
        return found->second;
    }
    // The base colour multiplies, so its neutral value is white; others fall back to zero.
    return property == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f);
}

float Material::GetFloat(const std::string& property) const {
    auto found = floats.find(property);
    return found != floats.end() ? found->second : 0.0f;
}

}  // namespace engine
