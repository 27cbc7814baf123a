#include "hud/BackButton.h"

#include "hud/Hud.h"

void BackButton::GoIn() {
    Hud::instance->AddVisibleComponent(this);
}

void BackButton::GoOut() {}

void BackButton::EscapeKeyDown() {
    fireEvents = true;
    Hud::instance->PauseInput(true);
}
