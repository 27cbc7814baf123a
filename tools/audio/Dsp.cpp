#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
double Omega(double hz) {
    return 2.0 * PI * std::min(hz, RATE * 0.45) / RATE;
}

double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

void Biquad::Set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
}

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return f;
}

void Biquad::SetLowPass(double hz, double q) {
    const double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    const double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    f.Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

void Biquad::SetBandPass(double hz, double q) {
    const double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Peak(double hz, double q, double gainDb) {
    Biquad f;
    const double a = std::pow(10.0, gainDb / 40.0), w = Omega(hz), c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    f.Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    return f;
}

float Biquad::Process(float x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
}

void Biquad::Apply(Signal& s) {
    for (float& x : s)
        x = Process(x);
}

double Oscillator::Advance(double hz) {
    const double dt = hz / RATE;
    phase += dt;
    phase -= std::floor(phase);
    return dt;
}

float Oscillator::Sine(double hz) {
    const float v = static_cast<float>(std::sin(2.0 * PI * phase));
    Advance(hz);
    return v;
}

float Oscillator::Saw(double hz) {
    const double dt = std::max(hz / RATE, 1e-9);
    const double v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    Advance(hz);
    return static_cast<float>(v);
}

float Oscillator::Square(double hz, double width) {
    const double dt = std::max(hz / RATE, 1e-9);
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    double shifted = phase - width;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    Advance(hz);
    return static_cast<float>(v);
}

float Oscillator::Triangle(double hz) {
    // Integrated square, leaky so it cannot drift.
    const double dt = hz / RATE;
    const float sq = Square(hz);
    triangleState = 0.999 * triangleState + 4.0 * dt * sq;
    return static_cast<float>(triangleState);
}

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
    const double level = held(hold);
    const double r = (t - hold) / release;
    return r >= 1.0 ? 0.0f : static_cast<float>(level * (1.0 - r));
}

float Decay(double t, double tau) {
    return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau));
}

Reverb::Reverb(double roomSize, double damp, int spread)
    : feedback(static_cast<float>(0.7 + 0.28 * roomSize)), damping(static_cast<float>(damp)) {
    static const int COMB_LENGTHS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int ALL_PASS_LENGTHS[] = {556, 441, 341, 225};
    for (int length : COMB_LENGTHS)
        combs.push_back({std::vector<float>(length + spread, 0.0f)});
    for (int length : ALL_PASS_LENGTHS)
        allPasses.push_back({std::vector<float>(length + spread, 0.0f)});
}

float Reverb::Process(float x) {
    float out = 0.0f;
    const float in = x * 0.015f;
    for (Comb& c : combs) {
        const float y = c.line[c.at];
        c.store = y * (1.0f - damping) + c.store * damping;
        c.line[c.at] = in + c.store * feedback;
        if (++c.at == c.line.size())
            c.at = 0;
        out += y;
    }
    for (AllPass& a : allPasses) {
        const float buffered = a.line[a.at];
        a.line[a.at] = out + buffered * 0.5f;
        if (++a.at == a.line.size())
            a.at = 0;
        out = buffered - out;
    }
    return out;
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
        Reverb r(roomSize, damping, spread);
        for (float& x : s)
            x = r.Process(x);
    };
    if (periodic)
        return ProcessPeriodic(dry, run);
    Signal wet = dry;
    wet.resize(dry.size() + Samples(tail), 0.0f);
    run(wet);
    return wet;
}

void SoftClip(Signal& s, float drive) {
    for (float& x : s)
        x = std::tanh(x * drive) / drive;
}

void FadeEdges(Signal& s, double fadeIn, double fadeOut) {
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
        const float a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * f);
    }
    return out;
}

double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace audio
