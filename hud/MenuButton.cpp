#include "hud/MenuButton.h"

#include "hud/Hud.h"

void MenuButton::Awake() {
    ShowMeshes(false);
}

void MenuButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    ShowMeshes(true);
}

void MenuButton::GoOut() {
    ShowMeshes(false);
}
