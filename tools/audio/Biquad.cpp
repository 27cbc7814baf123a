/*
 * Computes second-order filter coefficients and runs samples through them. The shape functions
 * derive a set from frequency and Q, and Set divides it by a0 for Process, which carries z1 and z2
 * from sample to sample. Re-tuning leaves that memory alone.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
// Caps the frequency at 45% of the sample rate, because at half the rate sin(w) reaches zero and
// alpha with it.
double Omega(double hz) {
    return 2.0 * PI * std::min(hz, RATE * 0.45) / RATE;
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
    // Holds the square root of the gain, as the centre gain is a * a: 6 dB gives a = 1.41 and a
    // doubled amplitude.
    const double a = std::pow(10.0, gainDb / 40.0), w = Omega(hz), c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    f.Set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
    return f;
}

float Biquad::Process(float x) {
    const double y = b0 * x + z1;
    // Must run before z2 is overwritten, since it needs the previous sample's z2.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
}

void Biquad::Apply(Signal& s) {
    for (float& x : s)
        x = Process(x);
}

}  // namespace audio
