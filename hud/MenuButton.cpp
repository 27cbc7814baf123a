#include "hud/MenuButton.h"

#include "hud/Hud.h"

void MenuButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
}

void MenuButton::GoOut() {}
