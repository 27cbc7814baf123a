/*
 * Shows one of two shared looks and runs the plate's sound. SetSwitched keeps the flag and the
 * look together, while the sound is handled only by SwitchOn and SwitchOff, so Blink is silent.
 */
#include "table/ElectricPlate.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "table/ElementParts.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> ElectricPlate::propsNormal, ElectricPlate::propsGlow;

void ElectricPlate::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    meshRenderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    // Required, unlike the renderer, which is why the switching methods use it unchecked.
    voltageSpeaker = &GetObject().FindRequired("voltageSpeaker").RequireComponent<engine::AudioSource>();
    SetSwitched(false);
}

void ElectricPlate::SwitchOn(bool playSound) {
    SetSwitched(true);
    if (playSound) {
        voltageSpeaker->Play();
    }
}

void ElectricPlate::SwitchOff() {
    SetSwitched(false);
    voltageSpeaker->Stop();
}

void ElectricPlate::SetSwitched(bool v) {
    switched = v;
    if (meshRenderer != nullptr) {
        meshRenderer->SetPropertyBlock(v ? *propsGlow : *propsNormal);
    }
}
