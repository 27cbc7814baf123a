#pragma once
// The mixer with two groups, "music" and "sfx", whose volumes are the exposed parameters "musicVolume"
// and "sfxVolume" in decibels (0 dB = full volume). The settings set them; every audio source of a group
// is scaled by its group's volume from the next frame on.

#include <string>

namespace engine {

class AudioMixer {
public:
    /// Sets an exposed parameter, in dB; false (and no change) for an unknown name.
    static bool SetFloat(const std::string& name, float decibels);
    /// Reads an exposed parameter, in dB, into value; false for an unknown name.
    static bool GetFloat(const std::string& name, float& value);
    /// Linear gain of a group ("music" or "sfx"; any other name is "sfx"): 10^(dB/20).
    static float GroupGain(const std::string& group);
    /// Both parameters back to 0 dB.
    static void Reset();
};

}  // namespace engine
