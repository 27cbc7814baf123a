/*
 * Synthesises single notes sample by sample. Each function sizes a buffer for the sound and its
 * tail, creates its oscillators and filters afresh, and runs one loop that multiplies a source by
 * an envelope and the velocity. No state survives a call except in the Random passed by reference,
 * so the exact noise of a voice depends on what was drawn from that generator before.
 */
#include "Instruments.h"

#include <cmath>

#include "Dsp.h"

namespace audio::instruments {

Signal Kick(float velocity) {
    const int n = Samples(0.45);
    Signal s(n);
    double phase = 0;
    Biquad click = Biquad::BandPass(3000, 1.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // The pitch drops from 158 Hz towards 48 Hz with a 35 ms time constant. The phase is
        // summed step by step, in cycles, because multiplying a changing hz by t would not sound
        // at that hz.
        const double hz = 48.0 + 110.0 * std::exp(-t / 0.035);
        phase += hz / RATE;
        const float body = static_cast<float>(std::sin(2 * PI * phase)) * Decay(t, 0.16);
        // A 40-sample ramp strikes the band-pass; the zeros fed in afterwards let the filter ring
        // out.
        const float tick = click.Process(i < 40 ? 1.0f - i / 40.0f : 0.0f) * 0.6f;
        s[i] = velocity * (body + tick);
    }
    // Clipping comes after the velocity scale, so velocity also sets how far a hit is driven into
    // saturation.
    SoftClip(s, 1.5f);
    return s;
}

Signal Snare(float velocity, Random& rng) {
    const int n = Samples(0.35);
    Signal s(n);
    Biquad band = Biquad::BandPass(2200, 0.8);
    Biquad high = Biquad::HighPass(600);
    Oscillator tone;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // The noise decays more slowly than the tone (90 ms against 50 ms), so the rattle is what
        // remains at the end of a hit.
        const float noise = high.Process(band.Process(rng.Bipolar())) * 2.5f * Decay(t, 0.09);
        const float body = tone.Sine(185.0 + 40.0 * std::exp(-t / 0.02)) * 0.6f * Decay(t, 0.05);
        s[i] = velocity * (noise + body);
    }
    return s;
}

Signal Clap(float velocity, Random& rng) {
    const int n = Samples(0.3);
    Signal s(n);
    Biquad band = Biquad::BandPass(1400, 1.2);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // Three quick bursts then the body, like several hands.
        const double burst = std::fmod(t, 0.011);
        // The burst clock restarts at 0, 11 and 22 ms, so at t = 15 ms it reads 4 ms. From 33 ms a
        // single slower decay takes over.
        const float env = t < 0.033 ? Decay(burst, 0.003) : Decay(t - 0.033, 0.07);
        s[i] = velocity * band.Process(rng.Bipolar()) * 3.0f * env;
    }
    return s;
}

Signal HiHat(float velocity, bool open, Random& rng) {
    const double tau = open ? 0.12 : 0.025;
    // Both lengths exceed four time constants (0.5 / 0.12 and 0.12 / 0.025), so the buffer ends
    // where the hit has nearly died. Change tau and length together.
    const int n = Samples(open ? 0.5 : 0.12);
    Signal s(n);
    Biquad high = Biquad::HighPass(7500, 0.9);
    Biquad band = Biquad::BandPass(10000, 1.2);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        s[i] = velocity * band.Process(high.Process(rng.Bipolar())) * 1.6f * Decay(t, tau);
    }
    return s;
}

Signal Crash(float velocity, Random& rng) {
    const int n = Samples(2.0);
    Signal s(n);
    Biquad high = Biquad::HighPass(4000, 0.7);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        s[i] = velocity * high.Process(rng.Bipolar()) * 0.9f * Decay(t, 0.55);
    }
    return s;
}

Signal Bass(double hz, double seconds, float velocity, double cutoff) {
    // The extra 0.08 s makes room for the 0.06 s release after the held length.
    const int n = Samples(seconds + 0.08);
    Signal s(n);
    Oscillator saw, sub;
    Biquad filter = Biquad::LowPass(cutoff, 1.2);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // The coefficients are refreshed once per 32 samples to save work. The sweep starts at
        // four times the cutoff: 500 begins at 2000 Hz and falls back to 500.
        if (i % 32 == 0)
            filter.SetLowPass(cutoff * (1.0 + 3.0 * std::exp(-t / 0.06)), 1.2);
        const float env = Adsr(t, 0.004, 0.1, 0.75, 0.06, seconds);
        const float x = saw.Saw(hz) * 0.6f + sub.Sine(hz * 0.5) * 0.5f;
        s[i] = velocity * env * filter.Process(x);
    }
    return s;
}

Signal Lead(double hz, double seconds, float velocity, double cutoff) {
    const int n = Samples(seconds + 0.25);
    Signal s(n);
    Oscillator a, b(0.37), vibrato;
    Biquad filter = Biquad::LowPass(cutoff, 1.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // Vibrato of 0.4 % at 5.5 Hz fades in over 0.3 s, so the attack is steady and short notes
        // stay nearly straight.
        const double wobble = 1.0 + 0.004 * vibrato.Sine(5.5) * std::min(1.0, t / 0.3);
        const float env = Adsr(t, 0.01, 0.2, 0.7, 0.2, seconds);
        // At 440 Hz the two saws run at about 441.3 and 438.7 Hz and beat some 2.6 times a second.
        const float x = (a.Saw(hz * wobble * 1.003) + b.Saw(hz * wobble * 0.997)) * 0.5f;
        s[i] = velocity * env * filter.Process(x);
    }
    return s;
}

Signal Chip(double hz, double seconds, float velocity, double width) {
    const int n = Samples(seconds + 0.05);
    Signal s(n);
    Oscillator o;
    Biquad soften = Biquad::LowPass(5000);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        s[i] =
            velocity * Adsr(t, 0.003, 0.08, 0.6, 0.04, seconds) * soften.Process(o.Square(hz, width)) * 0.6f;
    }
    return s;
}

Signal Pad(double hz, double seconds, float velocity, double cutoff) {
    const int n = Samples(seconds + 0.8);
    Signal s(n);
    Oscillator o[4] = {Oscillator(0.0), Oscillator(0.25), Oscillator(0.5), Oscillator(0.75)};
    // The factors average 1, which keeps the stack centred on hz.
    const double detune[4] = {0.994, 0.998, 1.002, 1.006};
    Biquad filter = Biquad::LowPass(cutoff, 0.8);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        float x = 0;
        for (int k = 0; k < 4; ++k)
            x += o[k].Saw(hz * detune[k]);
        s[i] = velocity * Adsr(t, 0.35, 0.5, 0.8, 0.8, seconds) * filter.Process(x * 0.25f);
    }
    return s;
}

Signal Pluck(double hz, double seconds, float velocity, double cutoff) {
    const int n = Samples(seconds + 0.15);
    Signal s(n);
    Oscillator o;
    Biquad filter = Biquad::LowPass(cutoff, 2.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // Unlike in Bass, the sweep settles below `cutoff`: 2500 starts at 6000 Hz and falls
        // towards 1000.
        if (i % 32 == 0)
            filter.SetLowPass(cutoff * (0.4 + 2.0 * std::exp(-t / 0.05)), 2.0);
        s[i] = velocity * Adsr(t, 0.002, 0.15, 0.3, 0.1, seconds) * filter.Process(o.Square(hz, 0.3)) * 0.7f;
    }
    return s;
}

Signal Bell(double hz, double seconds, float velocity) {
    // The ring decays with tau; its last 40 % also fades on a raised cosine, so the note ends at
    // silence with no step even where the decay alone would still be 25 dB under its peak.
    const double tail = 1.0, length = seconds + tail;
    const int n = Samples(length);
    Signal s(n);
    Oscillator modulator;
    // A one-second note gets tau 0.75 s and length 2 s; its fade starts at 1.6 s and passes one
    // half at 1.8 s.
    const double tau = 0.35 + 0.4 * seconds, fadeFrom = length - 0.4 * tail;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        // The falling index makes the strike bright and lets it settle towards a plain sine at hz.
        const double index = 2.5 * Decay(t, 0.25);
        const double m = modulator.Sine(hz * 3.5) * index;
        const double phase = 2 * PI * hz * t + m;
        const double fade =
            t < fadeFrom ? 1.0 : 0.5 + 0.5 * std::cos(PI * (t - fadeFrom) / (length - fadeFrom));
        s[i] = velocity * static_cast<float>(std::sin(phase) * fade) * Decay(t, tau) * 0.7f;
    }
    return s;
}

Signal ElectricPiano(double hz, double seconds, float velocity) {
    const int n = Samples(seconds + 0.6);
    Signal s(n);
    Oscillator modulator;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double m = modulator.Sine(hz) * 1.6 * Decay(t, 0.4);
        // With a sustain of 1.0, Adsr shapes just the attack and release; Decay does the fading in
        // between.
        const float env = Decay(t, 1.2) * Adsr(t, 0.003, 0.01, 1.0, 0.3, seconds);
        s[i] = velocity * env * static_cast<float>(std::sin(2 * PI * hz * t + m)) * 0.6f;
    }
    return s;
}

Signal PassBy(double seconds, float velocity, Random& rng) {
    const int n = Samples(seconds);
    Signal s(n);
    Biquad band = Biquad::BandPass(800, 1.5);
    Oscillator engine;
    for (int i = 0; i < n; ++i) {
        // Progress rather than time drives the sweep, so it stretches with `seconds`. The pitch
        // factor goes from about 1.25 through 1 at the middle to 0.75.
        const double u = double(i) / n;
        // Doppler: the tone falls as the car passes the middle of the sweep.
        const double pitch = 1.0 + 0.25 * std::tanh((0.5 - u) * 6.0);
        if (i % 32 == 0)
            band.SetBandPass(700 * pitch, 1.5);
        // The envelope peaks at the middle and is down to exp(-4), about 0.018, at the ends, so
        // the pass starts and stops almost silently.
        const float env = static_cast<float>(std::exp(-std::pow((u - 0.5) * 4.0, 2.0)));
        const float x = band.Process(rng.Bipolar()) * 1.5f + engine.Saw(95 * pitch) * 0.15f;
        s[i] = velocity * env * x;
    }
    return s;
}

}  // namespace audio::instruments
