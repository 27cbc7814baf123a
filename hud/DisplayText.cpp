#include "hud/DisplayText.h"

void DisplayText::Show(const std::string& newText, std::uint8_t newType, engine::AudioSource* audio,
                       int audioRepeat) {
    text = newText;
    type = newType;
    speaker = audio;
    repeatSound = audioRepeat;
    playing = false;
}

void DisplayText::Hide() {
    playing = false;
}
