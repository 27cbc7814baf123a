// Building blocks of the synthesiser besides its filter, oscillator and room: envelopes, the
// helpers that make looping clips seamless, levels and resampling. Frequencies in Hz, times in seconds.
#pragma once

#include <functional>

#include "Biquad.h"
#include "Oscillator.h"
#include "Reverb.h"
#include "Signal.h"

namespace audio {

// Attack-decay-sustain-release level at time t (s) of a note held for `hold` seconds.
float Adsr(double t, double attack, double decay, double sustain, double release, double hold);
// exp(-t / tau), the plain percussive decay.
float Decay(double t, double tau);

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
