/*
 * Keeps two decibel values for the process and turns them into the linear gain that audio sources
 * multiply into their volume.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {
namespace {

float musicDecibels = 0;
float sfxDecibels = 0;

float* Parameter(const std::string& name) {
    if (name == "musicVolume") {
        return &musicDecibels;
    }
    if (name == "sfxVolume") {
        return &sfxDecibels;
    }
    return nullptr;
}

}  // namespace

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    float* parameter = Parameter(name);
    // A NaN would pass the fmin in GroupGain as 20 dB, the loudest gain, so it is refused here.
    if (!parameter || std::isnan(decibels)) {
        return false;
    }
    *parameter = decibels;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) {
    const float* parameter = Parameter(name);
    if (!parameter) {
        return false;
    }
    value = *parameter;
    return true;
}

float AudioMixer::GroupGain(const std::string& group) {
    float decibels = group == "music" ? musicDecibels : sfxDecibels;
    // Capped at 20 dB, a gain of 10; -20 dB gives 0.1 and minus infinity 0.
    return std::pow(10.0f, std::fmin(decibels, 20.0f) / 20.0f);
}

void AudioMixer::Reset() {
    musicDecibels = 0;
    sfxDecibels = 0;
}

}  // namespace engine
