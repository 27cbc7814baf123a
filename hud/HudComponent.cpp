/*
 * Switches a widget's drawing and touch together, and ties the widget to its painted text.
 * ShownText asks the text renderer what it painted into the texture that the mesh's material shows
 * now.
 */
#include "hud/HudComponent.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/text/RichText.h"
#include "hud/TextRenderer.h"
#include "hud/TextTexture.h"

void HudComponent::ShowMeshes(bool shown) {
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        renderer->enabled = shown;
    }
    // A hidden widget must not catch the HUD's rays, or it would take touches meant for what is
    // visible.
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>()) {
        collider->SetEnabled(shown);
    }
}

bool HudComponent::MeshesShown() const {
    if (!GetObject().ActiveInHierarchy()) {
        return false;
    }
    // Only the renderer on the widget's own object counts; a widget with meshes only on its
    // children is reported as not shown.
    const engine::MeshRenderer* renderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    return renderer != nullptr && renderer->enabled;
}

std::string HudComponent::ShownText() const {
    const engine::MeshRenderer* renderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    if (TextRenderer::instance == nullptr || renderer == nullptr || !renderer->SharedMaterial()) {
        return std::string();
    }
    return engine::RichText::Strip(
        TextRenderer::instance->PaintedText(renderer->SharedMaterial()->MainTexture().get()));
}

const std::shared_ptr<engine::RenderTexture>& HudComponent::TextTexture(float pixelsPerUnit) {
    // Later calls return the same texture, whatever pixelsPerUnit they pass.
    if (!textTexture) {
        textTexture = MakeTextTexture(GetObject().RequireComponent<engine::MeshRenderer>(), pixelsPerUnit);
    }
    return textTexture;
}
