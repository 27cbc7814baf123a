/*
 * Looks up the caption of the current title and has it painted into the widget's own texture on
 * each entry, before the state changes to 1.
 */
#include "hud/MenuTitle.h"

#include "engine/core/Object.h"
#include "hud/Hud.h"
#include "hud/TextRenderer.h"
#include "text/LocalizedText.h"

const char* MenuTitle::Key(std::int32_t t) {
    static const char* const KEYS[] = {
        "MAIN_MENU", "QUIT_MENU", "PAUSE_MENU", "ABOUT_MENU",       "TUTORIAL", "SETTINGS",      "LANGUAGE",
        "SOUND",     "GRAPHICS",  "WARNING",    "WORLD_HIGHSCORES", "",         "PRIVACY_POLICY"};
    // Slot 11 is empty because the enum jumps from 10 to 12; negative numbers and those from 13 up
    // also give "" instead of reading outside the table.
    return t >= 0 && t < static_cast<std::int32_t>(std::size(KEYS)) ? KEYS[t] : "";
}

void MenuTitle::GoIn(TITLE t) {
    title = t;
    GoIn();
}

void MenuTitle::Awake() {
    AnimatedWidget::Awake();
    localizedText = GetObject().GetComponentOptional<LocalizedText>();
}

void MenuTitle::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    RenderText();
    SetState(1);
}

void MenuTitle::RenderText() {
    paintedCaption = localizedText != nullptr ? localizedText->Get(Key(title)) : "";
    if (TextRenderer::instance != nullptr) {
        TextRenderer::instance->RenderText(
            TextTexture(), paintedCaption, engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
            engine::Color(1.0f, 1.0f, 1.0f, 1.0f), engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    }
}
