#pragma once
// Values that override a shared material's for one renderer only (a lamp's own glow colour, a widget's
// own text texture), without copying the material.

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class MaterialPropertyBlock {
public:
    /// Overrides a colour property (RGBA, 0..1).
    void SetColor(const std::string& property, const glm::vec4& color) { colors[property] = color; }
    /// The override of a colour property, if any.
    bool TryGetColor(const std::string& property, glm::vec4& color) const;
    /// Overrides the main texture.
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }
    /// The main texture override, or none.
    const std::shared_ptr<Texture>& MainTexture() const { return mainTexture; }
    /// Removes every override.
    void Clear();
    /// True when nothing is overridden.
    bool IsEmpty() const { return colors.empty() && !mainTexture; }

private:
    std::map<std::string, glm::vec4> colors;
    std::shared_ptr<Texture> mainTexture;
};

}  // namespace engine
