// 16-bit PCM WAV files: the generator's intermediate and short final clips, and espeak-ng's output.
#pragma once

#include <string>

#include "Signal.h"

namespace audio {

// Writes mono (right empty) or stereo 16-bit PCM at RATE. Returns false when the file cannot be written.
bool WriteWav(const std::string& path, const Stereo& clip);
// Reads a 16-bit PCM WAV; channels are mixed to mono; `rate` receives its sample rate.
bool ReadWavMono(const std::string& path, Signal& out, int& rate);

}  // namespace audio
