/*
 * Switches a logo between coming in and going out through one integer animator parameter, 1 or 2,
 * after hiding its meshes in Awake.
 */
#include "hud/MenuLogo.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "hud/Hud.h"

int MenuLogo::PARAM_STATE = engine::Animator::StringToHash("state");

void MenuLogo::Awake() {
    ShowMeshes(false);
    animator = &GetObject().RequireComponent<engine::Animator>();
}

void MenuLogo::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    animator->SetInteger(PARAM_STATE, 1);
}

void MenuLogo::GoOut() {
    animator->SetInteger(PARAM_STATE, 2);
}
