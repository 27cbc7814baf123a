#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

glm::vec4 ambient(0.2f, 0.2f, 0.2f, 1.0f);

}  // namespace

glm::vec4 RenderSettings::AmbientLight() {
    return ambient;
}

void RenderSettings::SetAmbientLight(const glm::vec4& color) {
    ambient = color;
}

}  // namespace engine
