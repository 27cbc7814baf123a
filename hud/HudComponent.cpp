#include "hud/HudComponent.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

void HudComponent::ShowMeshes(bool shown) const {
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        renderer->enabled = shown;
    }
}

bool HudComponent::MeshesShown() const {
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        if (renderer->enabled) {
            return true;
        }
    }
    return false;
}
