/*
 * A release on the button starts its click animation and pauses HUD input until FirePressedEvents
 * reports the press.
 */
#include "hud/RoundButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/Hud.h"

int RoundButton::PARAM_CLICK = engine::Animator::StringToHash("click");

void RoundButton::GoIn() {
    SetState(1);
}

bool RoundButton::PointerReleased(const engine::RaycastHit& hit) {
    if (hit.object != &GetObject()) {
        return false;
    }
    animator->SetTrigger(PARAM_CLICK);
    Hud::instance->inputPaused = true;
    return true;
}

void RoundButton::FirePressedEvents() {
    // The pause is lifted first, so one that ButtonPressed sets stays in force.
    Hud::instance->PauseInput(false);
    Game::instance->ButtonPressed(*this);
}
