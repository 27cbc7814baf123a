#include "hud/MenuTitle.h"

#include "hud/Hud.h"

void MenuTitle::GoIn(TITLE t) {
    title = t;
    GoIn();
}

void MenuTitle::GoIn() {
    Hud::instance->AddVisibleComponent(this);
}

void MenuTitle::GoOut() {}
