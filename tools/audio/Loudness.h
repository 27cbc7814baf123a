// Loudness measures used to level the clips: ITU-R BS.1770 K-weighted loudness (LUFS) over 400 ms
// blocks, integrated (gated, for music) and momentary maximum (for one-shot effects), and RMS in dBFS.
#pragma once

#include "Signal.h"

namespace audio {

struct Loudness {
    double integratedLufs;    // gated programme loudness
    double momentaryMaxLufs;  // loudest 400 ms block (the whole clip, unpadded, when shorter)
    double rmsDbfs;           // plain RMS of the whole clip
    double peakDbfs;          // sample peak
};

Loudness Measure(const Stereo& clip);

}  // namespace audio
