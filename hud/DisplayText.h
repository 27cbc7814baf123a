#pragma once
// One message slot of the score display: a quad with its own texture that plays a message in one of
// four styles (a short clip per style: small points rising, big points punching in, a plain text
// sliding through, a super text zooming and blinking), optionally with a sound repeated a number of
// times. The display gives it its text and drives its clip and sound each frame (ManagedUpdate).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class RenderTexture;
}  // namespace engine

class DisplayText : public engine::Component {
public:
    // Message styles.
    static constexpr std::uint8_t TYPE_SMALL_SCORE = 0;
    static constexpr std::uint8_t TYPE_BIG_SCORE = 1;
    static constexpr std::uint8_t TYPE_SIMPLE_TEXT = 2;
    static constexpr std::uint8_t TYPE_SUPER_TEXT = 3;

    static const engine::Color bc;        ///< transparent background
    static const engine::Color tcNormal;  ///< white, types 0 and 2
    static const engine::Color tcExtra;   ///< yellow, types 1 and 3
    static const engine::Color oc;        ///< black outline

    std::string text;
    std::uint8_t type = TYPE_SMALL_SCORE;
    bool playing = false;
    std::shared_ptr<engine::RenderTexture> texture;  ///< main texture of the slot quad's material
    engine::AudioSource* speaker = nullptr;
    int repeatSound = 0;
    int anim = -1;  ///< the clip asked for (a type), -1 none

    void Awake() override { Prepare(); }
    /// Finds its quad and gives it a texture of its own (once; the display calls it on its copies).
    void Prepare();

    void Show(const std::string& newText, std::uint8_t newType);
    /// Starts a message in this slot; a message still playing is stopped first.
    void Show(const std::string& newText, std::uint8_t newType, engine::AudioSource* audio, int audioRepeat);
    /// Stops this slot's message if it is playing.
    void Hide();
    bool IsPlaying() const { return playing; }
    /// Frees the slot's texture.
    void Release();

    // Called by the slot's clip.
    void AnimationStarted();
    void PlaySound();
    void AnimationEnded();

    /// One frame of the clip and of the sound repetition.
    void ManagedUpdate();
    /// Length of the clip of a style, s.
    static float ClipLength(std::uint8_t type);

private:
    void Stop();
    void PlaySoundRepeat(engine::AudioSource* source, int count);
    void Pose(float t);

    engine::MeshRenderer* renderer = nullptr;
    engine::Vector3 restPosition{0.0f};
    int clip = -1;  // the clip playing, -1 idle
    float clipTime = 0;
    bool soundDone = false;
    engine::AudioSource* repeatSpeaker = nullptr;  // the running sound repetition
    int repeatsLeft = 0;
    float repeatWait = 0;
};
