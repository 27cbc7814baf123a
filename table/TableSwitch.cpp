#include "table/TableSwitch.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> TableSwitch::propsNormal, TableSwitch::propsGlow;

void TableSwitch::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    Glow(false);
}

bool TableSwitch::SwitchOn(bool playSound) {
    if (switched) {
        return false;
    }
    switched = true;
    Glow(true);
    (void)playSound;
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
}

void TableSwitch::BlinkIfSwitched() {
    if (switched) {
        Blink();
    }
}
