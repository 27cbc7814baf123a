#include "hud/BackButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/Hud.h"

int BackButton::PARAM_STATE = engine::Animator::StringToHash("state");

namespace {
constexpr int STATE_IN = 1, STATE_PRESSED = 2, STATE_OUT = 3;
}

void BackButton::Awake() {
    ShowMeshes(false);
    animator = &GetObject().RequireComponent<engine::Animator>();
}

void BackButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    animator->SetInteger(PARAM_STATE, STATE_IN);
}

void BackButton::GoOut() {
    animator->SetInteger(PARAM_STATE, STATE_OUT);
}

bool BackButton::PointerReleased(const engine::RaycastHit& hit) {
    if (hit.object != &GetObject()) {
        return false;
    }
    Press();
    return true;
}

void BackButton::EscapeKeyDown() {
    Press();
}

void BackButton::Press() {
    animator->SetInteger(PARAM_STATE, STATE_PRESSED);
    fireEvents = true;
    Hud::instance->inputPaused = true;
}

void BackButton::SetEscapeKeyListener() {
    Hud::instance->SetEscapeKeyListener(this);
}

void BackButton::CancelEscapeKeyListener() {
    Hud::instance->SetEscapeKeyListener(nullptr);
}

void BackButton::ReleasedEvents() {
    if (fireEvents) {
        Game::instance->ButtonReleased(*this);
    }
}

void BackButton::FirePressedEvents() {
    if (fireEvents) {
        Game::instance->ButtonPressed(*this);
    }
}

void BackButton::FireOutEvents() {
    if (!fireEvents) {
        return;
    }
    Hud::instance->PauseInput(false);
    fireEvents = false;
    Game::instance->ButtonOut(*this);
}
