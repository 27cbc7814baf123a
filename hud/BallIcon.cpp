#include "hud/BallIcon.h"

#include "engine/core/Object.h"
#include "hud/Hud.h"

int BallIcon::PARAM_STATE = WidgetAnimator::StringToHash("state");

void BallIcon::Awake() {
    ShowMeshes(false);
    animator = std::make_unique<WidgetAnimator>(
        "BallIcon", GetObject(), [](const std::string&) {}, [this](bool shown) { ShowMeshes(shown); });
}

void BallIcon::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    animator->SetInteger(PARAM_STATE, 1);
}

void BallIcon::GoOut() {
    animator->SetInteger(PARAM_STATE, 2);
}
