// Turns a plain speech-synthesiser recording into an arcade announcer: trimmed, equalised for
// presence, gently compressed and driven. Kept light on purpose: a one-word call-out must stay as
// intelligible as the plain voice, so there is no doubling, echo or hall.
#pragma once

#include <string>

#include "Signal.h"

namespace audio {

struct AnnouncerStyle {
    double pitch = 1.0;  // resampling factor on top of the recording (< 1 lowers and slows: a bigger voice)
    double tail = 0.1;   // seconds of silence kept after the voice
};

// Reads the recording at `path` (16-bit WAV, any rate). Returns an empty signal when it cannot.
Signal Announcer(const std::string& path, const AnnouncerStyle& style);

}  // namespace audio
