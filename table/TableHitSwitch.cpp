#include "table/TableHitSwitch.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "table/ElementParts.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> TableHitSwitch::propsNormal, TableHitSwitch::propsGlow;

void TableHitSwitch::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    meshRenderer = GetObject().GetComponent<engine::MeshRenderer>();
    switchOnSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "switchOnSpeaker");
    Glow(false);
}

void TableHitSwitch::ManagedUpdate() {}

void TableHitSwitch::SwitchOn(bool playSound) {
    glowTimer = GLOW_TIME;
    switched = true;
    Glow(true);
    if (playSound) {
        ElementParts::Play(switchOnSpeaker);
    }
}

void TableHitSwitch::SwitchOff() {
    glowTimer = 0.0f;
    switched = false;
    Glow(false);
}

void TableHitSwitch::SetSwitched(bool v) {
    switched = v;
    Glow(v);
}

void TableHitSwitch::Glow(bool g) {
    glow = g;
    if (meshRenderer != nullptr) {
        meshRenderer->SetPropertyBlock(g ? *propsGlow : *propsNormal);
    }
}
