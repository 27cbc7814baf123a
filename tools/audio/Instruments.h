// The instruments of the music and of the melodic effects: each renders one note into a fresh
// mono signal (frequency in Hz, length in seconds, velocity 0..1), including its release tail.
#pragma once

#include "Random.h"
#include "Signal.h"

namespace audio {

namespace instruments {

Signal Kick(float velocity);
Signal Snare(float velocity, Random& rng);
Signal Clap(float velocity, Random& rng);
Signal HiHat(float velocity, bool open, Random& rng);
Signal Crash(float velocity, Random& rng);
// Saw plus sub-octave through an enveloped low-pass; `cutoff` is the filter's resting frequency.
Signal Bass(double hz, double seconds, float velocity, double cutoff);
// Two detuned saws with vibrato, the lead voice.
Signal Lead(double hz, double seconds, float velocity, double cutoff);
// Square lead for chiptune-like arcade lines.
Signal Chip(double hz, double seconds, float velocity, double width);
// Slow detuned saw stack, the chord bed.
Signal Pad(double hz, double seconds, float velocity, double cutoff);
// Short plucked square for arpeggios.
Signal Pluck(double hz, double seconds, float velocity, double cutoff);
// FM bell (ratio 3.5), for chimes and dings.
Signal Bell(double hz, double seconds, float velocity);
// FM electric piano (ratio 1, decaying index).
Signal ElectricPiano(double hz, double seconds, float velocity);
// Filtered-noise sweep of a passing car, `seconds` long.
Signal PassBy(double seconds, float velocity, Random& rng);

}  // namespace instruments

}  // namespace audio
