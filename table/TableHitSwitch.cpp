#include "table/TableHitSwitch.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> TableHitSwitch::propsNormal, TableHitSwitch::propsGlow;

void TableHitSwitch::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    Glow(false);
}

void TableHitSwitch::ManagedUpdate() {}

void TableHitSwitch::SwitchOn(bool playSound) {
    glowTimer = GLOW_TIME;
    switched = true;
    Glow(true);
    (void)playSound;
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
}
