#pragma once
// One message slot of the score display: a quad with its own texture that plays a message in one of
// four styles, optionally with a sound repeated a number of times. The slot's animator (on its own
// object, assets/anim/hud/displayText.json) plays a clip per style, chosen by its int parameter
// "anim" (small points rising, big points punching in, a plain text sliding through, a super text
// zooming and blinking); the clips call AnimationStarted, PlaySound and AnimationEnded, and the
// trigger "stop" returns the slot to rest. The display gives it its text and steps its sound
// repetition each frame (ManagedUpdate).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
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

    static int PARAM_ANIM;  ///< hash of "anim", the style to play (-1 none)
    static int PARAM_STOP;  ///< hash of "stop", back to rest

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
    engine::Animator* animator = nullptr;  ///< on the slot's own object

    void Awake() override { Prepare(); }
    /// Finds its quad and animator and gives the quad a texture of its own (once; the display calls
    /// it on its copies).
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

    /// One frame of the sound repetition.
    void ManagedUpdate();

private:
    void Stop();
    void PlaySoundRepeat(engine::AudioSource* source, int count);

    engine::MeshRenderer* renderer = nullptr;
    engine::AudioSource* repeatSpeaker = nullptr;  // the running sound repetition
    int repeatsLeft = 0;
    float repeatWait = 0;
};
