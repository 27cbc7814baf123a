#pragma once
// One message slot of the score display: the text, its style and the sound it asks for.

#include <cstdint>
#include <string>

namespace engine {
class AudioSource;
}

class DisplayText {
public:
    // Message styles.
    static constexpr std::uint8_t TYPE_SMALL_SCORE = 0;
    static constexpr std::uint8_t TYPE_BIG_SCORE = 1;
    static constexpr std::uint8_t TYPE_SIMPLE_TEXT = 2;
    static constexpr std::uint8_t TYPE_SUPER_TEXT = 3;

    std::string text;
    std::uint8_t type = TYPE_SMALL_SCORE;
    bool playing = false;
    engine::AudioSource* speaker = nullptr;
    int repeatSound = 0;

    /// Starts a message in this slot; a message still playing is stopped first.
    void Show(const std::string& newText, std::uint8_t newType, engine::AudioSource* audio, int audioRepeat);
    /// Stops this slot's message if it is playing.
    void Hide();
    bool IsPlaying() const { return playing; }
};
