#include "hud/DisplayText.h"

#include <algorithm>
#include <cmath>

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

namespace {
constexpr float MESSAGE_OUTLINE = 0.5f;
constexpr float PIXELS_PER_UNIT = 120.0f;  // twice the display's dot pitch
constexpr float SOUND_POINT = 0.02f;       // s into every clip
// Clip lengths by style, s.
constexpr float CLIP_LENGTHS[4] = {1.2f, 1.6f, 2.0f, 2.4f};

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
}  // namespace

void DisplayText::Prepare() {
    if (renderer != nullptr) {
        return;
    }
    renderer = &GetObject().RequireComponent<engine::MeshRenderer>();
    restPosition = GetTransform().LocalPosition();
    texture = MakeTextTexture(*renderer, PIXELS_PER_UNIT);
    renderer->enabled = false;
}

float DisplayText::ClipLength(std::uint8_t style) {
    return style < 4 ? CLIP_LENGTHS[style] : 0.0f;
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
    if (playing) {
        Stop();
        playing = false;
        repeatsLeft = 0;
        repeatSpeaker = nullptr;
    }
    anim = type;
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
    anim = -1;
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
    speaker = nullptr;
    repeatSound = 0;
}

void DisplayText::AnimationEnded() {
    if (playing) {
        Stop();
        playing = false;
    }
}

// The "stop" trigger: the clip returns to idle and the quad goes dark.
void DisplayText::Stop() {
    clip = -1;
    clipTime = 0;
    if (renderer != nullptr) {
        renderer->enabled = false;
        GetTransform().SetLocalPosition(restPosition);
        GetTransform().SetLocalScale(engine::Vector3(1.0f));
    }
}

void DisplayText::PlaySoundRepeat(engine::AudioSource* source, int count) {
    repeatSpeaker = source;
    repeatsLeft = count;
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
                repeatWait = clipData ? clipData->Length() : 0.0f;
            } else {
                repeatSpeaker = nullptr;
            }
        }
    }
    if (clip < 0 && anim >= 0 && anim <= TYPE_SUPER_TEXT) {
        clip = anim;
        clipTime = 0;
        soundDone = false;
        if (renderer != nullptr) {
            renderer->enabled = true;
        }
        AnimationStarted();
    }
    if (clip < 0) {
        return;
    }
    clipTime += dt;
    if (!soundDone && clipTime >= SOUND_POINT) {
        soundDone = true;
        PlaySound();
    }
    if (clipTime >= ClipLength(static_cast<std::uint8_t>(clip))) {
        AnimationEnded();
        return;
    }
    Pose(clipTime);
}

// The clip's pose at t seconds: where the quad stands, how large, how bright.
void DisplayText::Pose(float t) {
    const float length = ClipLength(static_cast<std::uint8_t>(clip));
    float x = 0, y = 0, scale = 1, alpha = 1;
    const float fadeOut = 1.0f - Smooth((t - (length - 0.3f)) / 0.3f);
    switch (clip) {
        case TYPE_SMALL_SCORE:  // rises a little and fades
            y = -0.08f + 0.16f * Smooth(t / length);
            scale = 0.7f;
            alpha = Smooth(t / 0.1f) * fadeOut;
            break;
        case TYPE_BIG_SCORE:  // punches in large, settles
            scale = 1.0f + 0.6f * (1.0f - Smooth(t / 0.25f));
            alpha = fadeOut;
            break;
        case TYPE_SIMPLE_TEXT: {  // slides in from the right, out to the left
            const float in = 1.0f - Smooth(t / 0.3f);
            const float out = Smooth((t - (length - 0.3f)) / 0.3f);
            x = 2.6f * in - 2.6f * out;
            break;
        }
        case TYPE_SUPER_TEXT:  // zooms up from nothing, blinks, holds
            scale =
                t < 0.35f ? 1.15f * Smooth(t / 0.35f) : 1.0f + 0.15f * (1.0f - Smooth((t - 0.35f) / 0.2f));
            alpha = (t > 0.4f && t < 1.2f && std::fmod(t, 0.2f) < 0.07f) ? 0.25f : fadeOut;
            break;
        default:
            break;
    }
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(restPosition + engine::Vector3(x, y, 0.0f));
    transform.SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    if (renderer != nullptr && !renderer->sharedMaterials.empty() && renderer->sharedMaterials.front()) {
        renderer->sharedMaterials.front()->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, alpha));
    }
}
