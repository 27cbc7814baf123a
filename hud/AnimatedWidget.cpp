/*
 * Turns going in and out into values of one integer animator parameter. Awake must run first, as
 * it finds the animator that SetState writes to.
 */
#include "hud/AnimatedWidget.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "hud/Hud.h"

int AnimatedWidget::PARAM_STATE = engine::Animator::StringToHash("state");

void AnimatedWidget::Awake() {
    ShowMeshes(false);
    animator = &GetObject().RequireComponent<engine::Animator>();
}

void AnimatedWidget::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    SetState(1);
}

void AnimatedWidget::GoOut() {
    SetState(2);
}

void AnimatedWidget::SetState(int value) {
    animator->SetInteger(PARAM_STATE, value);
}
