#pragma once
// Scene-wide lighting: the ambient light every lit surface receives and the environment picture that
// shiny surfaces reflect (scene section "render": "ambientLight", "environment"). The game changes it during
// special modes; the render pipeline reads it each draw.

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class RenderSettings {
public:
    /// Ambient light colour (RGBA, 0..1; alpha unused).
    static glm::vec4 AmbientLight();
    static void SetAmbientLight(const glm::vec4& color);
    /// The picture of the surroundings that metal and gloss reflect (equirectangular); may be none.
    static std::shared_ptr<Texture> Environment();
    static void SetEnvironment(std::shared_ptr<Texture> texture);
};

}  // namespace engine
