#include "hud/MenuTitle.h"

#include "hud/Hud.h"

void MenuTitle::GoIn(TITLE t) {
    title = t;
    GoIn();
}

void MenuTitle::Awake() {
    ShowMeshes(false);
}

void MenuTitle::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    ShowMeshes(true);
}

void MenuTitle::GoOut() {
    ShowMeshes(false);
}
