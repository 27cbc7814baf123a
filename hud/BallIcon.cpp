/*
 * Drives one icon through its animator, hidden from Awake on: 1 brings it in and lists it with the
 * HUD, 2 sends it out.
 */
#include "hud/BallIcon.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "hud/Hud.h"

int BallIcon::PARAM_STATE = engine::Animator::StringToHash("state");

void BallIcon::Awake() {
    ShowMeshes(false);
    animator = &GetObject().RequireComponent<engine::Animator>();
}

void BallIcon::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    animator->SetInteger(PARAM_STATE, 1);
}

void BallIcon::GoOut() {
    animator->SetInteger(PARAM_STATE, 2);
}
