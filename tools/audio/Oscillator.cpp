/*
 * Each waveform method computes a sample from the current phase and then steps the phase through
 * Advance. All of them share that one phase, so calling two waveforms on the same object for one
 * sample moves it twice.
 */
#include "Oscillator.h"

#include <algorithm>
#include <cmath>

#include "Signal.h"

namespace audio {

namespace {
// Smooths the jump within one step either side of a phase wrap; with dt = 0.01, t = 0.005 gives
// 0.5 + 0.5 - 0.25 - 1 = -0.25.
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
    // Moves the falling edge to phase zero, so the same correction serves it with opposite sign.
    double shifted = phase - width;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    Advance(hz);
    return static_cast<float>(v);
}

float Oscillator::Triangle(double hz) {
    // Integrated square, leaky so it cannot drift.
    const double dt = hz / RATE;
    // Square already advances the phase, so Triangle must not do it again.
    const float sq = Square(hz);
    triangleState = 0.999 * triangleState + 4.0 * dt * sq;
    return static_cast<float>(triangleState);
}

}  // namespace audio
