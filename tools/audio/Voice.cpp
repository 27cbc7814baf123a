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

    // Doubling: a slightly detuned, delayed copy makes one synthetic voice sound bigger.
    Signal doubled = Resample(voice, 1.006);
    MixInto(voice, doubled, Samples(0.011), 0.45f);

    Biquad high = Biquad::HighPass(110), chest = Biquad::Peak(220, 1.0, 3.0);
    Biquad presence = Biquad::Peak(2800, 0.9, 6.0), air = Biquad::Peak(6000, 1.0, 2.0);
    for (float& x : voice)
        x = air.Process(presence.Process(chest.Process(high.Process(x))));
    Compress(voice, 0.2f, 4.0f);
    Scale(voice, 1.0f / std::max(Peak(voice), 1e-6f));
    SoftClip(voice, 2.2f);

    Signal out = voice;
    out.resize(voice.size() + Samples(style.tail), 0.0f);
    MixInto(out, voice, Samples(0.105), static_cast<float>(style.echo));
    MixInto(out, voice, Samples(0.21), static_cast<float>(style.echo * 0.4));
    Signal send = out;
    Scale(send, static_cast<float>(style.hall));
    const Signal hall = ReverbOf(send, 0.75, 0.35, 0, false, 0.0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += hall[i];
    out.resize(voice.size() + Samples(style.tail));
    FadeEdges(out, 0.002, std::min(0.25, style.tail));
    return out;
}

}  // namespace audio
