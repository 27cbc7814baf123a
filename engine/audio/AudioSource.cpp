/*
 * Runs a small play state per source on the frame clock and lets an OpenAL source follow it. Play,
 * PlayDelayed, Pause and Stop change the state, Update moves the delay or position on and ends or
 * wraps the clip, and StartVoice and ApplyVoiceSettings pass the result to OpenAL. The position is
 * never read back from OpenAL, so play counts do not depend on a device. Playing and Delayed are
 * entered only with a clip loaded, which lets Update use it unchecked.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

std::vector<AudioSource*>& Live() {
    static std::vector<AudioSource*> live;
    return live;
}

std::map<std::string, int>& Counts() {
    static std::map<std::string, int> counts;
    return counts;
}

// "audio/voltageSpeaker2.wav" -> "voltageSpeaker2".
std::string ClipStem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot: "a.b.ogg" gives "a".
    return file.substr(0, file.find('.'));
}

}  // namespace

AudioSource::AudioSource() {
    Live().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Live(), this);
    // This body runs before the clip member is released, so the voice lets go of the buffer before
    // the clip can delete it.
    if (voice && AudioDevice::IsAvailable() && voiceGeneration == AudioDevice::Generation()) {
        alSourceStop(voice);
        alDeleteSources(1, &voice);
    }
}

void AudioSource::Awake() {
    const std::string& name = GetObject().Name();
    const std::string stem = ClipStem(clipPath);
    // Object "bounceSpeaker" with clip "bounceSpeaker2.ogg" counts as "bounceSpeaker", so numbered
    // variants share one count.
    speakerName = stem.empty() || stem.starts_with(name) ? name : stem;
}

void AudioSource::Start() {
    if (AudioDevice::IsAvailable()) {
        Clip();  // decode before play starts; without a device (tests) clips load when first needed
    }
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    Stop();
    clip = std::move(newClip);
    // Set even for a null clip, so Clip does not load clipPath in its place.
    clipLoaded = true;
    if (unsigned v = Voice()) {
        alSourcei(v, AL_BUFFER, 0);
    }
}

const std::shared_ptr<AudioClip>& AudioSource::Clip() {
    if (!clipLoaded) {
        // Set before loading, so a file that fails is tried and logged once, not at each call.
        clipLoaded = true;
        if (!clipPath.empty()) {
            clip = AudioClip::Load(clipPath);
        }
    }
    return clip;
}

float AudioSource::ClipLength() {
    return Clip() ? clip->Length() : 0.0f;
}

void AudioSource::Play() {
    time = 0;
    delayLeft = 0;
    state = Clip() ? State::Playing : State::Stopped;
    if (state == State::Playing) {
        CountPlay();
        StartVoice();
    }
}

void AudioSource::PlayDelayed(float delay) {
    if (delay <= 0) {
        Play();
        return;
    }
    Stop();
    delayLeft = delay;
    state = Clip() ? State::Delayed : State::Stopped;
}

void AudioSource::Stop() {
    state = State::Stopped;
    time = 0;
    delayLeft = 0;
    if (unsigned v = Voice()) {
        alSourceStop(v);
    }
}

void AudioSource::Pause() {
    if (state != State::Playing && state != State::Delayed) {
        return;
    }
    // Remembered so UnPause resumes a delay as a delay; delayLeft and time stand still meanwhile,
    // as Update skips paused sources.
    pausedFrom = state;
    state = State::Paused;
    if (unsigned v = Voice(); v && pausedFrom == State::Playing) {
        alSourcePause(v);
    }
}

void AudioSource::UnPause() {
    if (state != State::Paused) {
        return;
    }
    state = pausedFrom;
    if (unsigned v = Voice(); v && state == State::Playing) {
        // Update applies no settings during a pause, so a volume or pitch changed meanwhile is
        // caught up here.
        ApplyVoiceSettings();
        alSourcePlay(v);
    }
}

void AudioSource::Update(float frameTime) {
    switch (state) {
        case State::Delayed:
            delayLeft -= frameTime;
            if (delayLeft <= 0) {
                state = State::Playing;
                // With 0.01 s left, a 0.03 s frame and pitch 2, delayLeft is -0.02 and the clip
                // starts at 0.04 s.
                time = std::fmin(-delayLeft * pitch, clip->Length());  // the overshoot has been played
                delayLeft = 0;
                CountPlay();
                StartVoice();
            }
            break;
        case State::Playing: {
            time += frameTime * pitch;
            float length = clip->Length();
            if (time >= length) {
                // A 2 s loop at 2.1 s goes on from 0.1 s; an empty clip stops even when looping,
                // as fmod by 0 gives NaN.
                if (loop && length > 0) {
                    time = std::fmod(time, length);
                } else {
                    Stop();
                    return;
                }
            }
            ApplyVoiceSettings();
            break;
        }
        default:
            break;
    }
}

void AudioSource::UpdateAll(float frameTime) {
    std::vector<AudioSource*> sources = Live();  // a source may be made or destroyed by a stop
    for (AudioSource* source : sources) {
        source->Update(frameTime);
    }
}

void AudioSource::StopAll() {
    for (AudioSource* source : Live()) {
        source->Stop();
    }
}

void AudioSource::ReleaseAllVoices() {
    for (AudioSource* source : Live()) {
        if (source->voice) {
            alSourceStop(source->voice);
            alDeleteSources(1, &source->voice);
            source->voice = 0;
        }
    }
}

const std::map<std::string, int>& AudioSource::PlayCounts() {
    return Counts();
}

void AudioSource::ResetPlayCounts() {
    Counts().clear();
}

void AudioSource::CountPlay() {
    ++Counts()[speakerName.empty() ? ClipStem(clipPath) : speakerName];
}

void AudioSource::StartVoice() {
    unsigned v = Voice();
    if (!v || !clip) {
        return;
    }
    // OpenAL rejects a new buffer on a playing or paused source, so it is stopped first; the
    // offset applies to the attached buffer and so comes after it.
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(clip->Buffer()));
    ApplyVoiceSettings();
    alSourcef(v, AL_SEC_OFFSET, time);
    alSourcePlay(v);
}

void AudioSource::ApplyVoiceSettings() {
    unsigned v = Voice();
    if (!v) {
        return;
    }
    // Reapplied each frame while playing, so mixer changes are heard; volume 0.5 in a group at -20
    // dB gives 0.05.
    alSourcef(v, AL_GAIN, std::clamp(volume, 0.0f, 1.0f) * AudioMixer::GroupGain(group));
    alSourcef(v, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Makes the source on first need for the current device; callers take 0 as the sign to skip
// OpenAL.
unsigned AudioSource::Voice() {
    if (!AudioDevice::IsAvailable()) {
        return 0;
    }
    if (voice && voiceGeneration == AudioDevice::Generation()) {
        return voice;
    }
    alGenSources(1, &voice);
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);  // not positioned in the scene
    voiceGeneration = AudioDevice::Generation();
    return voice;
}

}  // namespace engine
