#include "hud/Display.h"

#include "engine/core/Object.h"
#include "hud/Hud.h"
#include "hud/ScoreCounter.h"

void Display::Start() {
    scoreCounter = &GetObject().FindRequired("/display/scoreCounter").RequireComponent<ScoreCounter>();
    textIndex = 0;
    pickable = false;
}

void Display::Awake() {
    ShowMeshes(false);
}

void Display::GoIn() {
    Hud::instance->AddVisibleComponent(this);
    ShowMeshes(true);
}

void Display::GoOut() {
    Hud::instance->RemoveVisibleComponent(this);
    ShowMeshes(false);
}

void Display::SetScore(std::int64_t score) {
    scoreCounter->SetScore(score);
}

void Display::AddText(const std::string& text, std::uint8_t type) {
    AddText(text, type, nullptr, 0);
}

void Display::AddText(const std::string& text, std::uint8_t type, engine::AudioSource* audio,
                      int repeatSound) {
    DisplayText& slot = texts[textIndex];
    textIndex = (textIndex + 1) % static_cast<int>(texts.size());
    slot.Show(text, type, audio, repeatSound);
    lastText = &slot;
}

void Display::HideAllTexts() {
    for (DisplayText& slot : texts) {
        slot.Hide();
    }
}

bool Display::TextAnimationEnded() const {
    for (const DisplayText& slot : texts) {
        if (slot.IsPlaying()) {
            return false;
        }
    }
    return true;
}

void Display::ManagedUpdate() {}
