#include "Voice.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "WavFile.h"

namespace audio {

namespace {
void TrimSilence(Signal& s) {
    const float threshold = 0.01f;
    auto first = std::find_if(s.begin(), s.end(), [&](float x) { return std::fabs(x) > threshold; });
    auto last = std::find_if(s.rbegin(), s.rend(), [&](float x) { return std::fabs(x) > threshold; });
    if (first == s.end()) {
        s.clear();
        return;
    }
    s = Signal(first, last.base());
}

void Compress(Signal& s, float threshold, float ratio) {
    float envelope = 0;
    const float attack = 1.0f - std::exp(-1.0f / (0.004f * RATE));
    const float release = 1.0f - std::exp(-1.0f / (0.09f * RATE));
    for (float& x : s) {
        const float level = std::fabs(x);
        envelope += (level > envelope ? attack : release) * (level - envelope);
        if (envelope > threshold)
            x *= std::pow(envelope / threshold, 1.0f / ratio - 1.0f);
    }
}
}  // namespace

Signal Announcer(const std::string& path, const AnnouncerStyle& style) {
    Signal raw;
    int rate = 0;
    if (!ReadWavMono(path, raw, rate) || rate <= 0)
        return {};
    TrimSilence(raw);
    const float peak = Peak(raw);
    if (peak <= 0)
        return {};
    Scale(raw, 0.8f / peak);
    Signal voice = Resample(raw, double(rate) / RATE * style.pitch);
    // Smooth the linear interpolation's images above the recording's band.
    Biquad image = Biquad::LowPass(std::min(0.45 * rate * style.pitch, 9000.0), 0.7);
    image.Apply(voice);

    // A light touch keeps every consonant and formant where the ear expects it: a little chest and
    // presence, gentle compression and a trace of drive; no doubling, whose few-millisecond copy
    // would comb the formants.
    Biquad high = Biquad::HighPass(120), chest = Biquad::Peak(240, 1.0, 1.5);
    Biquad presence = Biquad::Peak(2800, 0.9, 3.0), air = Biquad::Peak(6000, 1.0, 1.5);
    for (float& x : voice)
        x = air.Process(presence.Process(chest.Process(high.Process(x))));
    Compress(voice, 0.3f, 2.5f);
    Scale(voice, 1.0f / std::max(Peak(voice), 1e-6f));
    SoftClip(voice, 1.3f);

    // No echo and no room: both smear a one-word call-out into something else (an offline
    // recogniser, tests/audio_assets, hears the dry chain as well as the plain voice, not with them).
    Signal out = voice;
    out.resize(voice.size() + Samples(style.tail), 0.0f);
    FadeEdges(out, 0.002, 0.03);
    return out;
}

}  // namespace audio
