/*
 * Keeps a lamp's collected state apart from what it shows, so blinking can toggle the light and
 * SetGlowToSwitched can bring back the true state. Awake must create the shared looks before the
 * first Glow.
 */
#include "table/TableSwitch.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "persistence/SaveArchive.h"
#include "table/ElementParts.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> TableSwitch::propsNormal, TableSwitch::propsGlow;

void TableSwitch::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    meshRenderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    switchOnSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "switchOnSpeaker");
    Glow(false);
}

bool TableSwitch::SwitchOn(bool playSound) {
    // Tests the logical state, not the light: a collected lamp in the dark phase of a blink still
    // returns false and stays dark.
    if (switched) {
        return false;
    }
    switched = true;
    Glow(true);
    if (playSound) {
        ElementParts::Play(switchOnSpeaker);
    }
    return true;
}

void TableSwitch::SwitchOff() {
    switched = false;
    Glow(false);
}

void TableSwitch::SetSwitched(bool v) {
    switched = v;
    Glow(v);
}

void TableSwitch::Glow(bool g) {
    glow = g;
    if (meshRenderer != nullptr) {
        meshRenderer->SetPropertyBlock(g ? *propsGlow : *propsNormal);
    }
}

void TableSwitch::BlinkIfSwitched() {
    if (switched) {
        Blink();
    }
}

void TableSwitch::SaveRecord(SaveArchive& a) {
    bool loaded = switched;
    a.Value(loaded);
    if (a.Loading()) {
        // Going through SetSwitched updates the light together with the state.
        SetSwitched(loaded);
    }
}
