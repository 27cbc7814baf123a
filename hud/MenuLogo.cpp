#include "hud/MenuLogo.h"

#include "hud/Hud.h"

void MenuLogo::GoIn() {
    Hud::instance->AddVisibleComponent(this);
}

void MenuLogo::GoOut() {}
