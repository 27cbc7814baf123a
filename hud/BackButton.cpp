#include "hud/BackButton.h"

#include "hud/Hud.h"

void BackButton::Awake() {
    ShowMeshes(false);
}

void BackButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    ShowMeshes(true);
}

void BackButton::GoOut() {
    ShowMeshes(false);
}

void BackButton::EscapeKeyDown() {
    fireEvents = true;
    Hud::instance->PauseInput(true);
}
