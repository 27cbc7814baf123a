#pragma once
// Scene-wide lighting: the ambient light every lit surface receives. The game changes it during
// special modes; the render pipeline reads it each draw.

#include <glm/glm.hpp>

namespace engine {

class RenderSettings {
public:
    /// Ambient light colour (RGBA, 0..1; alpha unused).
    static glm::vec4 AmbientLight();
    static void SetAmbientLight(const glm::vec4& color);
};

}  // namespace engine
