/*
 * Keeps the list of live lights: each joins on construction and leaves on destruction, which
 * preserves creation order.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Light*>& Live() {
    static std::vector<Light*> live;
    return live;
}

}  // namespace

Light::Light() {
    Live().push_back(this);
}

Light::~Light() {
    std::erase(Live(), this);
}

const std::vector<Light*>& Light::All() {
    return Live();
}

}  // namespace engine
