#include "hud/BallIcon.h"

#include "hud/Hud.h"

void BallIcon::GoIn() {
    Hud::instance->AddVisibleComponent(this);
}

void BallIcon::GoOut() {}
