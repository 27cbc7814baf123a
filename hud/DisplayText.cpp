/*
 * Plays one message at a time through a handshake with the animator. Show stores the text, style
 * and sound, sets the style parameter and paints the texture; the slot counts as playing only once
 * the clip calls AnimationStarted. PlaySound then uses up the stored sound, either playing it once
 * or handing it to the repetition that ManagedUpdate steps.
 */
#include "hud/DisplayText.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "hud/TextRenderer.h"
#include "hud/TextTexture.h"

const engine::Color DisplayText::bc{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Color DisplayText::tcNormal{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color DisplayText::tcExtra{1.0f, 1.0f, 0.0f, 1.0f};
const engine::Color DisplayText::oc{0.0f, 0.0f, 0.0f, 1.0f};

int DisplayText::PARAM_ANIM = engine::Animator::StringToHash("anim");
int DisplayText::PARAM_STOP = engine::Animator::StringToHash("stop");

namespace {
constexpr float MESSAGE_OUTLINE = 0.5f;
constexpr float PIXELS_PER_UNIT = 120.0f;  // twice the display's dot pitch
}  // namespace

void DisplayText::Prepare() {
    // The renderer pointer doubles as the done flag: Awake and every Show come through here, and a
    // second pass must not make another texture.
    if (renderer != nullptr) {
        return;
    }
    renderer = &GetObject().RequireComponent<engine::MeshRenderer>();
    animator = &GetObject().RequireComponent<engine::Animator>();
    texture = MakeTextTexture(*renderer, PIXELS_PER_UNIT);
    renderer->enabled = false;
}

void DisplayText::Show(const std::string& newText, std::uint8_t newType) {
    Show(newText, newType, nullptr, 0);
}

void DisplayText::Show(const std::string& newText, std::uint8_t newType, engine::AudioSource* audio,
                       int audioRepeat) {
    Prepare();
    text = newText;
    type = newType;
    speaker = audio;
    repeatSound = audioRepeat;
    // A message that was set but whose clip has not started is simply overwritten, since playing
    // is still false and there is nothing to stop.
    if (playing) {
        Stop();
        playing = false;
        repeatsLeft = 0;
        repeatSpeaker = nullptr;
    }
    animator->SetInteger(PARAM_ANIM, type);
    if (TextRenderer::instance != nullptr && texture) {
        const bool extra = type == TYPE_BIG_SCORE || type == TYPE_SUPER_TEXT;
        TextRenderer::instance->RenderText(texture, text, bc, extra ? tcExtra : tcNormal, oc,
                                           MESSAGE_OUTLINE);
    }
}

void DisplayText::Hide() {
    if (playing) {
        Stop();
        playing = false;
        repeatsLeft = 0;
        repeatSpeaker = nullptr;
    }
}

void DisplayText::Release() {
    if (texture) {
        texture->Release();
    }
}

void DisplayText::AnimationStarted() {
    // Clears the request as soon as its clip runs, so that the same style is not chosen again once
    // the slot is back at rest.
    animator->SetInteger(PARAM_ANIM, -1);
    playing = true;
}

void DisplayText::PlaySound() {
    if (speaker != nullptr && repeatSound > 0) {
        if (repeatSound == 1) {
            speaker->Play();
        } else {
            PlaySoundRepeat(speaker, repeatSound);
        }
    }
    // The sound belongs to one message: with these cleared, another call before the next Show
    // plays nothing.
    speaker = nullptr;
    repeatSound = 0;
}

// Leaves the repetition fields alone, so a repeated sound can run on after its clip has ended.
void DisplayText::AnimationEnded() {
    if (playing) {
        Stop();
        playing = false;
    }
}

// The clip goes back to rest, where the quad is dark.
void DisplayText::Stop() {
    animator->SetTrigger(PARAM_STOP);
}

void DisplayText::PlaySoundRepeat(engine::AudioSource* source, int count) {
    repeatSpeaker = source;
    repeatsLeft = count;
    // No wait before the first play, which comes with the next ManagedUpdate.
    repeatWait = 0;
}

void DisplayText::ManagedUpdate() {
    const float dt = engine::Time::DeltaTime();
    // The sound repetition: play, wait for the clip's length, play again.
    if (repeatSpeaker != nullptr) {
        repeatWait -= dt;
        if (repeatWait <= 0) {
            if (repeatsLeft > 0) {
                repeatSpeaker->Play();
                --repeatsLeft;
                const auto& clipData = repeatSpeaker->Clip();
                // With a count of 3 and a 2 s clip, the plays come at about 0, 2 and 4 s, and at
                // about 6 s none is left and the source is dropped. Without a clip the wait is 0,
                // which gives one play per update.
                repeatWait = clipData ? clipData->Length() : 0.0f;
            } else {
                repeatSpeaker = nullptr;
            }
        }
    }
}
