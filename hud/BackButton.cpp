/*
 * A press by touch or key raises fireEvents and pauses the HUD's input; the animation callbacks
 * report to the controller while the flag is up, and the go-out callback ends the press.
 */
#include "hud/BackButton.h"

#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/Hud.h"

namespace {
constexpr int STATE_IN = 1, STATE_PRESSED = 2, STATE_OUT = 3;
}

void BackButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    SetState(STATE_IN);
}

void BackButton::GoOut() {
    SetState(STATE_OUT);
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
    SetState(STATE_PRESSED);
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
    // Going out without a press reports nothing and leaves the input pause alone.
    if (!fireEvents) {
        return;
    }
    // Input and flag are reset before the controller is told, so whatever its handler sets is not
    // overwritten here.
    Hud::instance->PauseInput(false);
    fireEvents = false;
    Game::instance->ButtonOut(*this);
}
