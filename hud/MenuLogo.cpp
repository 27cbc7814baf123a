#include "hud/MenuLogo.h"

#include "engine/core/Object.h"
#include "hud/Hud.h"

int MenuLogo::PARAM_STATE = WidgetAnimator::StringToHash("state");

void MenuLogo::Awake() {
    ShowMeshes(false);
    animator = std::make_unique<WidgetAnimator>(
        "MenuLogo", GetObject(), [](const std::string&) {}, [this](bool shown) { ShowMeshes(shown); });
}

void MenuLogo::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    animator->SetInteger(PARAM_STATE, 1);
}

void MenuLogo::GoOut() {
    animator->SetInteger(PARAM_STATE, 2);
}
