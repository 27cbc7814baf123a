/*
 * Holds one ambient colour and one shared environment texture for the whole process; until a
 * setter runs, the ambient is 20% grey and the environment is null.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

glm::vec4 ambient(0.2f, 0.2f, 0.2f, 1.0f);
std::shared_ptr<Texture> environment;

}  // namespace

glm::vec4 RenderSettings::AmbientLight() {
    return ambient;
}

void RenderSettings::SetAmbientLight(const glm::vec4& color) {
    ambient = color;
}

std::shared_ptr<Texture> RenderSettings::Environment() {
    return environment;
}

void RenderSettings::SetEnvironment(std::shared_ptr<Texture> texture) {
    environment = std::move(texture);
}

}  // namespace engine
