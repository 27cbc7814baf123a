#include "hud/BallIcon.h"

#include "hud/Hud.h"

void BallIcon::Awake() {
    ShowMeshes(false);
}

void BallIcon::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    ShowMeshes(true);
}

void BallIcon::GoOut() {
    ShowMeshes(false);
}
