#pragma once
// The backbox score display: the score counter and ten reusable message slots; tappable while the
// controller allows a tap to skip what it shows.

#include <array>
#include <cstdint>
#include <string>

#include "hud/DisplayText.h"
#include "hud/HudComponent.h"

class ScoreCounter;
namespace engine {
class AudioSource;
}

class Display : public HudComponent {
public:
    ScoreCounter* scoreCounter = nullptr;  ///< "/display/scoreCounter"
    std::array<DisplayText, 10> texts;
    int textIndex = 0;                ///< slot of the next message
    DisplayText* lastText = nullptr;  ///< slot of the latest message
    bool pickable = false;            ///< a tap reaches the controller

    void Start() override;

    /// Starts out of view.
    void Awake() override;
    void GoIn() override;
    void GoOut() override;
    void SetScore(std::int64_t score);
    void AddText(const std::string& text, std::uint8_t type);
    /// Shows text in the next slot, taken in turn; audio (may be none) plays repeatSound times.
    void AddText(const std::string& text, std::uint8_t type, engine::AudioSource* audio, int repeatSound);
    void HideAllTexts();
    /// True when no slot is playing.
    bool TextAnimationEnded() const;
    void SetPickable(bool pick) { pickable = pick; }
    void ManagedUpdate();
};
