// Loads a shipped clip (OGG Vorbis through stb_vorbis, or 16-bit WAV) as float samples.
#pragma once

#include <string>

#include "Signal.h"

namespace audio {

// Returns false when the file is missing or cannot be decoded; `rate` receives its sample rate.
bool LoadClip(const std::string& path, Stereo& clip, int& rate);

}  // namespace audio
