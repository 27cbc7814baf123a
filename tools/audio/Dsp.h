// Building blocks of the synthesiser: filters, oscillators, envelopes, a small room reverb and the
// helpers that make looping clips seamless. Frequencies in Hz, times in seconds.
#pragma once

#include <functional>
#include <vector>

#include "Signal.h"

namespace audio {

// Second-order filter (RBJ cookbook forms), processed sample by sample.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    static Biquad Peak(double hz, double q, double gainDb);
    // Re-tunes a low-pass in place (keeps its state), for swept filters.
    void SetLowPass(double hz, double q);
    void SetBandPass(double hz, double q);
    float Process(float x);
    void Apply(Signal& s);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

// Band-limited oscillator (polyBLEP edges) with a phase accumulator.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase(startPhase) {}
    float Sine(double hz);
    float Saw(double hz);
    float Square(double hz, double width = 0.5);
    float Triangle(double hz);

private:
    double Advance(double hz);
    double phase;
    double triangleState = 0.0;
};

// Attack-decay-sustain-release level at time t (s) of a note held for `hold` seconds.
float Adsr(double t, double attack, double decay, double sustain, double release, double hold);
// exp(-t / tau), the plain percussive decay.
float Decay(double t, double tau);

// Schroeder-Moorer room: parallel damped combs into series all-passes.
class Reverb {
public:
    Reverb(double roomSize, double damping, int spread);
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;
    float feedback;
    float damping;
};

// Runs a stateful chain over a periodic signal so that the result is periodic too: the chain sees
// three periods and the last one is kept, by when its memory has settled into the repeat.
Signal ProcessPeriodic(const Signal& period, const std::function<void(Signal&)>& chain);

// Reverb of a signal (one-shot: output grows by `tail` seconds; periodic: stays one period long).
Signal ReverbOf(const Signal& dry, double roomSize, double damping, int spread, bool periodic, double tail);

// tanh soft clipping with `drive`, level-compensated so small signals keep their level.
void SoftClip(Signal& s, float drive);
// Linear fades at both ends (seconds), so one-shots start and end at zero.
void FadeEdges(Signal& s, double fadeIn, double fadeOut);
float Peak(const Signal& s);
void Scale(Signal& s, float gain);
// Resamples by linear interpolation; factor > 1 shortens and raises the pitch.
Signal Resample(const Signal& s, double factor);

double MidiToHz(double midi);

}  // namespace audio
