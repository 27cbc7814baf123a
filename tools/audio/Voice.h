// Turns a plain speech-synthesiser recording into an arcade announcer: trimmed, thickened,
// equalised for presence, compressed, driven and given a slap-back echo and a hall.
#pragma once

#include <string>

#include "Signal.h"

namespace audio {

struct AnnouncerStyle {
    double pitch = 0.92;  // resampling factor on top of the recording (< 1 lowers and slows: a bigger voice)
    double echo = 0.3;    // slap-back level
    double hall = 0.25;   // reverb send
    double tail = 0.5;    // seconds kept after the voice for echo and hall
};

// Reads the recording at `path` (16-bit WAV, any rate). Returns an empty signal when it cannot.
Signal Announcer(const std::string& path, const AnnouncerStyle& style);

}  // namespace audio
