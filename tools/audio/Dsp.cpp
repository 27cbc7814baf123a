/*
 * Supplies envelopes, level tools, resampling and whole-signal effect runs. Stateful processing
 * goes through ProcessPeriodic when the result must loop, while one-shots get extra room for their
 * tail. The in-place helpers change the caller's signal, and the others return a new one.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace audio {

float Adsr(double t, double attack, double decay, double sustain, double release, double hold) {
    if (t < 0)
        return 0.0f;
    auto held = [&](double u) {
        if (u < attack)
            return u / attack;
        if (u < attack + decay)
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold)
        return static_cast<float>(held(t));
    // Release starts from the level actually reached: with attack 0.1 and hold 0.05 it falls from
    // 0.5, not from the sustain level.
    const double level = held(hold);
    const double r = (t - hold) / release;
    return r >= 1.0 ? 0.0f : static_cast<float>(level * (1.0 - r));
}

float Decay(double t, double tau) {
    return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}

Signal ProcessPeriodic(const Signal& period, const std::function<void(Signal&)>& chain) {
    const std::size_t n = period.size();
    Signal tiled(n * 3);
    for (int k = 0; k < 3; ++k)
        std::copy(period.begin(), period.end(), tiled.begin() + k * n);
    chain(tiled);
    return Signal(tiled.begin() + 2 * n, tiled.end());
}

Signal ReverbOf(const Signal& dry, double roomSize, double damping, int spread, bool periodic, double tail) {
    auto run = [&](Signal& s) {
        // A new Reverb per run starts without memory of an earlier signal.
        Reverb r(roomSize, damping, spread);
        for (float& x : s)
            x = r.Process(x);
    };
    if (periodic)
        return ProcessPeriodic(dry, run);
    Signal wet = dry;
    // The added silence gives the reverb time to ring out after the dry signal ends.
    wet.resize(dry.size() + Samples(tail), 0.0f);
    run(wet);
    return wet;
}

void SoftClip(Signal& s, float drive) {
    // Output stays within 1 / drive, about 0.56 for a drive of 1.8.
    for (float& x : s)
        x = std::tanh(x * drive) / drive;
}

void FadeEdges(Signal& s, double fadeIn, double fadeOut) {
    // Clamping to the signal length keeps the indices valid on short signals; on an empty one
    // neither loop runs.
    const std::size_t in = std::min<std::size_t>(Samples(fadeIn), s.size());
    const std::size_t out = std::min<std::size_t>(Samples(fadeOut), s.size());
    for (std::size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

float Peak(const Signal& s) {
    float p = 0.0f;
    for (float x : s)
        p = std::max(p, std::fabs(x));
    return p;
}

void Scale(Signal& s, float gain) {
    for (float& x : s)
        x *= gain;
}

Signal Resample(const Signal& s, double factor) {
    if (s.empty())
        return {};
    const std::size_t n = static_cast<std::size_t>(s.size() / factor);
    Signal out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double at = i * factor;
        const std::size_t k = static_cast<std::size_t>(at);
        const double f = at - k;
        // Both neighbours are clamped, so positions past the last sample repeat it: 4 samples at
        // factor 0.5 give 8, and the last reads position 3.5.
        const float a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * f);
    }
    return out;
}

double MidiToHz(double midi) {
    // Note 69 is 440 Hz, and 12 notes double it: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace audio
