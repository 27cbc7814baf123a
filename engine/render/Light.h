#pragma once
// A light of the scene: directional (the sun, shining along its object's +z) or point (a lamp at its
// object's position, fading out at its range). Every active light reaches every camera's lit surfaces.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class Light : public Component {
public:
    enum class Type { Directional, Point };

    // Configuration (scene fields: "lightType" "directional" or "point", "color", "intensity", "range").
    Type type = Type::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  ///< RGBA 0..1 (alpha unused)
    float intensity = 1;                  ///< multiplies the colour
    float range = 10;                     ///< point lights: distance where the light ends, scene units
    bool enabled = true;                  ///< off: gives no light

    Light();
    ~Light() override;

    /// Every live light, in creation order (the cameras read them).
    static const std::vector<Light*>& All();
};

}  // namespace engine
