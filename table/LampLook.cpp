/*
 * Builds the unlit and the lit override, each only while its pointer is empty, so instances that
 * pass the same static pointers share one pair.
 */
#include "table/LampLook.h"

#include "engine/render/MaterialPropertyBlock.h"

void LampLook::Create(std::shared_ptr<engine::MaterialPropertyBlock>& normal,
                      std::shared_ptr<engine::MaterialPropertyBlock>& glow) {
    if (!normal) {
        normal = std::make_shared<engine::MaterialPropertyBlock>();
        normal->SetColor("_EmissionColor", {0.0f, 0.0f, 0.0f, 1.0f});
    }
    if (!glow) {
        glow = std::make_shared<engine::MaterialPropertyBlock>();
        glow->SetColor("_EmissionColor", {1.0f, 1.0f, 1.0f, 1.0f});
    }
}
