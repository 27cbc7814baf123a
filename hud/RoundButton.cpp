#include "hud/RoundButton.h"

#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/Hud.h"

int RoundButton::PARAM_STATE = WidgetAnimator::StringToHash("state");
int RoundButton::PARAM_CLICK = WidgetAnimator::StringToHash("click");

void RoundButton::Awake() {
    ShowMeshes(false);
    animator = std::make_unique<WidgetAnimator>(
        "RoundButton", GetObject(),
        [this](const std::string& call) {
            if (call == "FirePressedEvents") {
                FirePressedEvents();
            }
        },
        [this](bool shown) { ShowMeshes(shown); });
}

void RoundButton::GoIn() {
    animator->SetInteger(PARAM_STATE, 1);
}

void RoundButton::GoOut() {
    animator->SetInteger(PARAM_STATE, 2);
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
    Hud::instance->PauseInput(false);
    Game::instance->ButtonPressed(*this);
}
