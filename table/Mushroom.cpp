#include "table/Mushroom.h"

#include "engine/render/Light.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "table/ElementParts.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> Mushroom::propsNormal, Mushroom::propsGlow;

void Mushroom::Awake() {
    LampLook::Create(propsNormal, propsGlow);
}

void Mushroom::Start() {
    meshRenderer = GetObject().GetComponent<engine::MeshRenderer>();
    hatMeshRenderer = ElementParts::Child<engine::MeshRenderer>(GetObject(), "mushroomHat");
    pointLight = ElementParts::Child<engine::Light>(GetObject(), "Point Light");
    bounceSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "bounceSpeaker");
    for (engine::MeshRenderer* renderer : {meshRenderer, hatMeshRenderer}) {
        if (renderer != nullptr) {
            renderer->SetPropertyBlock(*propsNormal);
        }
    }
    if (pointLight != nullptr) {
        pointLight->enabled = false;
    }
}

void Mushroom::ManagedUpdate() {}
