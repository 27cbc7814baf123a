#include "hud/MenuLogo.h"

#include "hud/Hud.h"

void MenuLogo::Awake() {
    ShowMeshes(false);
}

void MenuLogo::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    ShowMeshes(true);
}

void MenuLogo::GoOut() {
    ShowMeshes(false);
}
