#include "table/ElectricPlate.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> ElectricPlate::propsNormal, ElectricPlate::propsGlow;

void ElectricPlate::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    SetSwitched(false);
}

void ElectricPlate::SwitchOn(bool playSound) {
    SetSwitched(true);
    (void)playSound;
}

void ElectricPlate::SwitchOff() {
    SetSwitched(false);
}

void ElectricPlate::SetSwitched(bool v) {
    switched = v;
}
