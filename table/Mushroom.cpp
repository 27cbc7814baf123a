#include "table/Mushroom.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> Mushroom::propsNormal, Mushroom::propsGlow;

void Mushroom::Awake() {
    LampLook::Create(propsNormal, propsGlow);
}

void Mushroom::ManagedUpdate() {}
