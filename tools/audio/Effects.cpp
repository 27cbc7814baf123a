/*
 * Synthesises sound effects by layering short generated signals. Render turns a per-sample
 * function into a signal, and the small generators (rings, thumps, filtered noise, squeals) build
 * on it. An effect mixes its layers at offsets in samples, often softens the sum with a low-pass,
 * and passes it through Finish for the edge fades. The two loops skip Finish, because a fade would
 * leave a gap at the seam. Where noise is used, a local Random is passed by reference through the
 * layers, so adding or reordering a draw changes what follows it.
 */
#include "Effects.h"

#include <cmath>

#include "Dsp.h"
#include "Engine.h"
#include "Instruments.h"
#include "Random.h"

namespace audio::effects {

namespace {
// A rendered signal of `seconds`, filled by f(t, i).
template <typename F>
Signal Render(double seconds, F f) {
    Signal s(Samples(seconds));
    // Calls f once per sample in rising order. The callers rely on this, since their lambdas
    // advance oscillators, filters and random numbers as they go.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = f(double(i) / RATE, i);
    return s;
}

// Damped metal ring: inharmonic partials at `hz` × ratios.
Signal Ring(double hz, double seconds, double tau, float level) {
    static const double RATIOS[] = {1.0, 2.32, 3.87, 5.41};
    static const float LEVELS[] = {1.0f, 0.6f, 0.35f, 0.2f};
    // Higher partials die sooner: the fourth decays with tau / 4, so the ring starts bright and
    // ends near its base pitch.
    return Render(seconds, [&](double t, std::size_t) {
        float x = 0;
        for (int k = 0; k < 4; ++k)
            x += LEVELS[k] * static_cast<float>(std::sin(2 * PI * hz * RATIOS[k] * t)) *
                 Decay(t, tau / (1 + k));
        return x * level;
    });
}

// Low thump with a falling pitch, the body of solenoids and impacts.
Signal Thump(double fromHz, double toHz, double tau, double seconds) {
    double phase = 0;
    return Render(seconds, [&](double t, std::size_t) {
        // Phase is summed in cycles, because multiplying a changing frequency by t would bend the
        // pitch wrongly. The fall has its own 20 ms time constant, separate from the loudness
        // decay tau.
        phase += (toHz + (fromHz - toHz) * std::exp(-t / 0.02)) / RATE;
        return static_cast<float>(std::sin(2 * PI * phase)) * Decay(t, tau);
    });
}

// Noise through a band-pass, with an envelope.
template <typename E>
Signal Noise(double seconds, double hz, double q, Random& rng, E envelope) {
    // One filter lives for the whole render. The envelope is applied after it, so the filter's own
    // ringing is shaped too.
    Biquad band = Biquad::BandPass(hz, q);
    return Render(seconds, [&](double t, std::size_t) { return band.Process(rng.Bipolar()) * envelope(t); });
}

// Tyre squeal: a wobbling tonal band of filtered noise and a whistling partial.
Signal Squeal(double seconds, double hz, double endHz, Random& rng, double attack, double release) {
    Biquad band1 = Biquad::BandPass(hz, 12), band2 = Biquad::BandPass(hz * 2.1, 10);
    Oscillator wobble, tone, tone2;
    return Render(seconds, [&](double t, std::size_t i) {
        const double u = t / seconds;
        // The centre slides linearly from hz to endHz, with a 4% wobble on top: 1700 to 1500
        // passes 1600 halfway. The wobble rate is redrawn for each sample, between 5 and 12 Hz,
        // which keeps it irregular.
        const double f = (hz + (endHz - hz) * u) * (1.0 + 0.04 * wobble.Sine(7.0 + 5.0 * rng.Uniform()));
        // Computing coefficients costs a sine and a cosine, so the bands are re-tuned once per 16
        // samples; their state is kept across the change.
        if (i % 16 == 0) {
            band1.SetBandPass(f, 12);
            band2.SetBandPass(f * 2.1, 10);
        }
        // Linear rise over attack and linear fall to zero over the last release seconds; the two
        // ramps multiply if they overlap.
        const float env =
            static_cast<float>(std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release));
        // Drawn once and fed to both bands, so they move together as one sound.
        const float noise = rng.Bipolar();
        const float x = band1.Process(noise) * 3.0f + band2.Process(noise) * 1.5f + tone.Sine(f) * 0.12f +
                        tone2.Sine(f * 1.51) * 0.05f;
        return x * env;
    });
}

// Takes its signal by value and returns the faded copy. The default 1 ms fade-in is short enough
// to keep a sharp attack.
Signal Finish(Signal s, double fadeIn = 0.001, double fadeOut = 0.02) {
    FadeEdges(s, fadeIn, fadeOut);
    return s;
}

// Notes are pairs of MIDI number and level. They start spacing seconds apart and may overlap, as
// ring does not depend on spacing.
Signal Chime(const std::vector<std::pair<double, double>>& notes, double spacing, double ring) {
    Signal s;
    int at = 0;
    for (const auto& [midi, level] : notes) {
        MixInto(s, instruments::Bell(MidiToHz(midi), ring, static_cast<float>(level)), at);
        at += Samples(spacing);
    }
    return s;
}
}  // namespace

Signal FlipperUp() {
    Random rng(11);
    // Phone speakers lose everything under ~250 Hz: the clack carries the sound, the thump adds weight.
    Signal s = Thump(260, 130, 0.02, 0.2);
    Scale(s, 0.6f);
    // The click decays twice as fast as the 20 ms thump, which leaves the body audible beneath it.
    MixInto(s, Noise(0.2, 2200, 0.9, rng, [](double t) { return 3.5f * Decay(t, 0.01); }), 0);
    MixInto(s, Ring(1250, 0.2, 0.05, 0.45f), 0);
    MixInto(s, Ring(610, 0.2, 0.04, 0.3f), 0);
    return Finish(s);
}

Signal FlipperDown() {
    Random rng(12);
    // Uses lower pitches and weaker noise than FlipperUp, and a single ring, which makes the
    // return stroke duller.
    Signal s = Thump(200, 100, 0.025, 0.18);
    Scale(s, 0.6f);
    MixInto(s, Noise(0.18, 1400, 0.8, rng, [](double t) { return 2.5f * Decay(t, 0.008); }), 0);
    MixInto(s, Ring(820, 0.18, 0.035, 0.3f), 0);
    return Finish(s);
}

Signal PlungerPush() {
    Random rng(13);
    // The spring rings as it unwinds, then the plunger knocks against its stop.
    Oscillator spring, vibrato;
    Signal s = Render(0.5, [&](double t, std::size_t) {
        // The pitch starts half as high again, at 510 Hz, and relaxes towards 340 Hz, while a 31
        // Hz vibrato swings it by 15%.
        const double hz = 340.0 * (1.0 + 0.15 * vibrato.Sine(31)) * (1.0 + 0.5 * std::exp(-t / 0.05));
        return spring.Saw(hz) * 0.35f * Decay(t, 0.12);
    });
    Biquad springTone = Biquad::LowPass(2500);
    // Filtered before the knock is mixed in, so the 2500 Hz low-pass dulls the spring and leaves
    // the impact crisp.
    springTone.Apply(s);
    // The three knock layers share one 30 ms offset and must move together to be heard as a single
    // hit.
    MixInto(s, Thump(220, 100, 0.04, 0.3), Samples(0.03), 0.6f);
    MixInto(s, Noise(0.2, 2500, 1.0, rng, [](double t) { return 3.0f * Decay(t, 0.012); }), Samples(0.03));
    MixInto(s, Ring(700, 0.3, 0.06, 0.3f), Samples(0.03));
    return Finish(s, 0.001, 0.08);
}

Signal Kicker() {
    Random rng(14);
    // Starts at FlipperUp's pitch but decays over 30 ms rather than 20, for a heavier blow.
    Signal s = Thump(260, 120, 0.03, 0.28);
    Scale(s, 0.7f);
    MixInto(s, Noise(0.28, 1900, 0.7, rng, [](double t) { return 3.5f * Decay(t, 0.014); }), 0);
    MixInto(s, Ring(640, 0.28, 0.08, 0.45f), 0);
    return Finish(s);
}

Signal PopBumper() {
    Random rng(15);
    Signal s = Thump(280, 140, 0.035, 0.35);
    Scale(s, 0.6f);
    MixInto(s, Noise(0.35, 3200, 1.2, rng, [](double t) { return 3.0f * Decay(t, 0.008); }), 0);
    // The cap's "bonk": a short tone that falls a little.
    Oscillator tone;
    MixInto(
        s,
        Render(0.35, [&](double t,
                         std::size_t) { return tone.Square(780 - 200 * t, 0.4) * 0.25f * Decay(t, 0.06); }),
        0);
    // Applied after the last layer, so the square tone's harmonics and the click are softened
    // together.
    Biquad soften = Biquad::LowPass(6000);
    soften.Apply(s);
    return Finish(s, 0.001, 0.05);
}

Signal LampOn() {
    // A single note makes the spacing irrelevant; MIDI 88 is about 1319 Hz.
    return Finish(Chime({{88, 0.9}}, 0.0, 0.05), 0.001, 0.1);
}

Signal GroupSwitch() {
    Signal s;
    const int notes[] = {76, 81, 84, 88};
    // The top note rings a little longer, so the row ends on it rather than being cut.
    for (int k = 0; k < 4; ++k)
        MixInto(s, instruments::Chip(MidiToHz(notes[k]), k == 3 ? 0.09 : 0.05, 0.8f, 0.25),
                Samples(0.055 * k));
    // The 50 ms of added silence matches the fade-out below, so the fade falls on the padding and
    // not on the last note.
    s.resize(s.size() + Samples(0.05), 0.0f);
    return Finish(s, 0.001, 0.05);
}

Signal VoltageHum(int variant) {
    // Each plate hums on its own transformer: a different buzz, loop length, band and spark pattern,
    // so two or more plates sounding together add up instead of combing one another.
    struct Plate {
        double buzzHz, seconds, bandHz;
    };
    static const Plate PLATES[] = {{100, 2.0, 1200}, {120, 2.2, 1500}, {90, 2.4, 1000}, {110, 2.6, 1350}};
    // The variant must be zero or more. Values above 3 reuse a plate, but the seed still differs:
    // 5 takes plate 1 with seed 521.
    const Plate& plate = PLATES[variant % 4];
    Random rng(16 + 101 * variant);
    // Length and buzz are chosen together: 100 Hz over 2.0 s is 200 periods and 120 Hz over 2.2 s
    // is 264. Changing one alone can break the seam.
    const int n = Samples(plate.seconds);
    // Mains buzz (a whole number of periods in the loop) with sparks at random moments.
    Signal dry(n, 0.0f);
    Oscillator buzz, buzz2;
    for (int i = 0; i < n; ++i)
        dry[i] = buzz.Square(plate.buzzHz, 0.3) * 0.35f + buzz2.Saw(plate.buzzHz * 2) * 0.15f;
    for (int k = 0; k < 14; ++k) {
        const int at = static_cast<int>(rng.Uniform() * n);
        const float level = rng.Range(0.4f, 1.0f);
        // Wrapping carries a spark that starts near the end over to the beginning, so it is not
        // cut at the loop point.
        MixWrapped(dry,
                   Noise(0.05, rng.Range(3500, 5500), 0.8, rng,
                         [&](double t) { return 4.0f * level * Decay(t, 0.008); }),
                   at);
    }
    Signal noise(n);
    for (float& x : noise)
        x = rng.Bipolar() * 0.06f;
    for (int i = 0; i < n; ++i)
        dry[i] += noise[i];
    // The flutter makes six cycles per loop, so the loop stays periodic.
    const double flutterHz = 6.0 / plate.seconds;
    // The filters and the flutter are created inside the chain and run through all three copies.
    // The flutter has completed 12 cycles when the kept third copy begins, so it starts there at
    // the phase it ends on.
    return ProcessPeriodic(dry, [&](Signal& s) {
        Biquad band = Biquad::BandPass(plate.bandHz, 0.5), low = Biquad::LowPass(7000),
               dc = Biquad::HighPass(60);
        Oscillator flutter;
        for (float& x : s)
            x = dc.Process(low.Process(band.Process(x) * 2.0f + x * 0.4f)) *
                (0.85f + 0.15f * flutter.Sine(flutterHz));
    });
}

Signal GearUp() {
    Random rng(17);
    Signal s = Ring(420, 0.3, 0.05, 0.5f);
    MixInto(s, Thump(150, 60, 0.05, 0.3), 0);
    MixInto(s, Noise(0.2, 2200, 1.0, rng, [](double t) { return 2.0f * Decay(t, 0.01); }), 0);
    const EngineVoice voice{1.0, 0.7, 0.2, 0.06, 2.5};
    // Revs climb from 2600 to 4800 by 0.9 s, fastest at first. The load stays at 0.2 for 80 ms, so
    // the engine pulls only after the clunk.
    Signal engine = RenderEngine(
        1.0, [](double t) { return 2600 + 2200 * std::pow(std::min(t / 0.9, 1.0), 0.7); },
        [](double t) { return t < 0.08 ? 0.2 : 1.0; }, voice, false, 171);
    // A 120 ms linear rise keeps the engine from starting abruptly under the clunk's decay.
    for (std::size_t i = 0; i < engine.size(); ++i)
        engine[i] *= std::min(1.0f, i / float(Samples(0.12)));
    MixInto(s, engine, Samples(0.1), 1.0f);
    return Finish(s, 0.001, 0.25);
}

Signal SpeedGauge() {
    Oscillator o, shimmer;
    Signal s = Render(0.7, [&](double t, std::size_t) {
        // Two octaves in half a second: 500 Hz at the start, 1000 at 0.25 s, 2000 at 0.5 s. The
        // caps below then hold the pitch during the release.
        const double hz = 500 * std::pow(4.0, t / 0.5);
        return (o.Square(std::min(hz, 2000.0), 0.5) * 0.3f +
                shimmer.Sine(std::min(hz, 2000.0) * 2.0) * 0.2f) *
               Adsr(t, 0.01, 0.1, 0.8, 0.15, 0.5);
    });
    Biquad soften = Biquad::LowPass(5000);
    soften.Apply(s);
    // Lands as the sweep reaches its top, and is added after the low-pass so that it stays bright.
    MixInto(s, instruments::Bell(MidiToHz(96), 0.1, 0.5f), Samples(0.5));
    return Finish(s, 0.002, 0.2);
}

Signal RpmGauge() {
    const EngineVoice voice{1.0, 0.8, 0.15, 0.05, 2.5};
    // The revs follow a bell curve: 5500 at 0.22 s, and about 2970 at 0.35 s on the way back to
    // 1500. Load drops at 0.3 s, so the fall sounds like a closed throttle.
    Signal s = RenderEngine(
        0.8, [](double t) { return 1500 + 4000 * std::exp(-std::pow((t - 0.22) / 0.13, 2.0)); },
        [](double t) { return t < 0.3 ? 1.0 : 0.3; }, voice, false, 181);
    return Finish(s, 0.02, 0.25);
}

Signal DrivingEngine() {
    const EngineVoice voice{1.0, 0.55, 0.18, 0.07, 2.2};
    // At 2100 rpm two seconds hold 35 whole engine cycles, so RenderEngine's loop fitting leaves
    // the speed practically unchanged.
    return RenderEngine(
        2.0, [](double) { return 2100.0; }, [](double) { return 0.8; }, voice, true, 191);
}

Signal Burnout() {
    Random rng(20);
    const EngineVoice voice{1.0, 1.0, 0.2, 0.05, 3.0};
    // Revs rise from 3000 to 6200 in 0.4 s and then flutter by 150 around that, about six times a
    // second.
    Signal s = RenderEngine(
        2.2, [](double t) { return 3000 + 3200 * std::min(t / 0.4, 1.0) + 150 * std::sin(t * 40); },
        [](double) { return 1.0; }, voice, false, 201);
    Scale(s, 0.8f);
    // The squeal enters at 0.15 s and ends at 2.15 s, just inside the 2.2 s engine. Finish's 0.4 s
    // fade therefore covers the end of both.
    Signal squeal = Squeal(2.0, 1700, 1500, rng, 0.15, 0.4);
    MixInto(s, squeal, Samples(0.15), 0.6f);
    MixInto(s, Noise(2.1, 500, 0.5, rng, [](double t) { return 0.5f * std::min(1.0, t / 0.3); }),
            Samples(0.1));
    return Finish(s, 0.01, 0.4);
}

Signal Slide() {
    Random rng(21);
    Biquad band = Biquad::BandPass(400, 1.2);
    // The noise band rises from 300 to 2800 Hz by 0.8 s, quickly at first (about 2070 Hz at 0.4
    // s), and is re-tuned in steps of 16 samples. Loudness follows half a sine that returns to
    // zero at 0.9 s.
    Signal s = Render(1.0, [&](double t, std::size_t i) {
        if (i % 16 == 0)
            band.SetBandPass(300 + 2500 * std::sin(PI * std::min(t / 0.8, 1.0) * 0.5), 1.2);
        return band.Process(rng.Bipolar()) * 2.0f * static_cast<float>(std::sin(PI * std::min(t / 0.9, 1.0)));
    });
    MixInto(s, Squeal(0.45, 2100, 1800, rng, 0.05, 0.2), Samples(0.2), 0.45f);
    return Finish(s, 0.01, 0.1);
}

Signal Skid() {
    Random rng(22);
    // The squeal drops by 600 Hz over its length, while a low noise band beneath it fades with a
    // 0.6 s time constant.
    Signal s = Squeal(1.4, 1900, 1300, rng, 0.04, 0.5);
    MixInto(s, Noise(1.4, 350, 0.6, rng, [](double t) { return 0.8f * Decay(t, 0.6); }), 0);
    return Finish(s, 0.005, 0.2);
}

Signal Crash() {
    Random rng(23);
    // The impact's body is short: a phone speaker does not reproduce it, the crunch carries the crash.
    Signal s = Thump(140, 55, 0.08, 1.8);
    Scale(s, 0.45f);
    // Crunch: dense grains of band-passed noise in the 1-4 kHz band, thinning out over 0.7 s,
    // the sound of sheet metal folding.
    for (int k = 0; k < 160; ++k) {
        // The power crowds grains towards the impact: a draw of 0.5 lands at 0.2 s, not 0.35 s, so
        // about half fall in the first 0.2 s.
        const double at = 0.7 * std::pow(rng.Uniform(), 1.8);
        const double hz = rng.Range(1000.0f, 4000.0f);
        // Late grains are also quieter: at 0.7 s the factor is down to 0.14.
        const float level = rng.Range(0.5f, 1.6f) * static_cast<float>(std::exp(-at / 0.35));
        const double tau = rng.Range(0.004f, 0.02f);
        MixInto(s, Noise(0.08, hz, 2.0, rng, [&](double t) { return level * 4.0f * Decay(t, tau); }),
                Samples(at));
    }
    // Crumpling panels ring briefly at mid-range pitches.
    for (int k = 0; k < 20; ++k) {
        const int at = Samples(rng.Range(0.0f, 0.45f));
        MixInto(s, Ring(rng.Range(700.0f, 2600.0f), 0.4, 0.06, rng.Range(0.08f, 0.2f)), at);
    }
    // A scrape that trails off, and glass pinging after the impact.
    MixInto(s, Noise(1.6, 1800, 0.7, rng, [](double t) { return 1.2f * Decay(t, 0.3); }), Samples(0.02));
    for (int k = 0; k < 30; ++k) {
        // The product of two draws favours small values, so the pings are dense early and sparse
        // towards 1.25 s.
        const int at = Samples(0.05 + rng.Uniform() * rng.Uniform() * 1.2);
        MixInto(s, Ring(rng.Range(2500.0f, 6000.0f), 0.2, 0.05, rng.Range(0.05f, 0.15f)), at);
    }
    // Runs once on the full mix, since many overlapping grains add up; it holds the peaks under
    // about 0.56.
    SoftClip(s, 1.8f);
    return Finish(s, 0.001, 0.3);
}

Signal Ignition() {
    Random rng(24);
    // Starter motor: a whirring motor whose load pulses with each compression stroke.
    Oscillator motor, compression;
    Biquad body = Biquad::BandPass(900, 0.8);
    // The pulse swings between 0.2 and 1.0 at 7.5 Hz. It moves the motor pitch between 145 and 165
    // Hz and also scales the filtered output, so pitch and loudness surge together.
    Signal s = Render(0.85, [&](double, std::size_t) {
        const float pulse = 0.6f + 0.4f * compression.Sine(7.5);
        const float x = motor.Saw(140 + 25 * pulse) * 0.4f + rng.Bipolar() * 0.15f;
        return body.Process(x) * pulse * 1.8f;
    });
    const EngineVoice voice{1.0, 0.6, 0.2, 0.07, 2.2};
    // The two branches meet at 3300 rpm at 0.15 s, which avoids a jump in pitch. The revs then
    // settle towards 900.
    Signal engine = RenderEngine(
        1.5,
        [](double t) { return t < 0.15 ? 300 + 3000 * t / 0.15 : 900 + 2400 * std::exp(-(t - 0.15) / 0.3); },
        [](double t) { return t < 0.4 ? 1.0 : 0.5; }, voice, false, 241);
    // The engine enters 0.1 s before the starter signal ends, so the two overlap as it catches.
    MixInto(s, engine, Samples(0.75), 1.1f);
    return Finish(s, 0.02, 0.35);
}

Signal MenuRev() {
    const EngineVoice voice{1.0, 0.9, 0.2, 0.05, 2.6};
    // Uses the same bell curve as RpmGauge, but wider and from a lower idle: 5300 rpm at 0.25 s,
    // falling back towards 1100.
    Signal s = RenderEngine(
        1.0, [](double t) { return 1100 + 4200 * std::exp(-std::pow((t - 0.25) / 0.16, 2.0)); },
        [](double t) { return t < 0.3 ? 1.0 : 0.35; }, voice, false, 251);
    return Finish(s, 0.02, 0.3);
}

Signal BonusDistance() {
    Random rng(25);
    const EngineVoice voice{1.0, 0.8, 0.2, 0.05, 2.5};
    // Imitates the pitch drop of a passing car: about 5040 rpm on approach, 4200 at 0.6 s and 3360
    // when leaving.
    Signal engine = RenderEngine(
        1.4, [](double t) { return 4200 * (1.0 + 0.2 * std::tanh((0.6 - t) * 6.0)); },
        [](double) { return 1.0; }, voice, false, 261);
    for (std::size_t i = 0; i < engine.size(); ++i) {
        const double t = double(i) / RATE;
        // Loudness peaks at 0.6 s, the midpoint of the pitch drop. Both times must stay equal for
        // the car to seem to pass there.
        engine[i] *= static_cast<float>(std::exp(-std::pow((t - 0.6) / 0.35, 2.0)));
    }
    MixInto(engine, instruments::PassBy(1.4, 0.6f, rng), 0);
    return Finish(engine, 0.01, 0.2);
}

Signal BonusBumps() {
    Signal s = PopBumper();
    MixInto(s, PopBumper(), Samples(0.22));
    // The chime's 0.22 s spacing equals the gap between the pops, so each note follows its pop by
    // 50 ms.
    MixInto(s, Chime({{79, 0.5}, {84, 0.6}}, 0.22, 0.2), Samples(0.05));
    return Finish(s, 0.001, 0.2);
}

Signal BonusRamps() {
    Oscillator o;
    Signal s = Render(0.7, [&](double t, std::size_t) {
        // Rises two and a half octaves in 0.6 s: 220 Hz at the start, 440 at 0.24 s, about 1245 at
        // the end.
        const double hz = 220 * std::pow(2.0, 2.5 * t / 0.6);
        return o.Saw(hz) * 0.3f * Adsr(t, 0.02, 0.1, 0.9, 0.1, 0.6);
    });
    Biquad soften = Biquad::LowPass(3500);
    soften.Apply(s);
    // Starts at 0.4 s, while the sweep still climbs, and misses the low-pass above so that the
    // bells keep their highs.
    MixInto(s, Chime({{84, 0.5}, {88, 0.5}, {91, 0.6}}, 0.12, 0.3), Samples(0.4));
    return Finish(s, 0.005, 0.3);
}

Signal Bonus() {
    // Starts the notes at 0, 80 and 160 ms, with the middle one loudest.
    return Finish(Chime({{83, 0.7}, {88, 0.9}, {95, 0.5}}, 0.08, 0.4), 0.001, 0.3);
}

Signal NoBonus() {
    // Two falling buzzer notes, the second lower, and silence after them.
    Oscillator a, b;
    const double note = 0.45;
    Signal s = Render(1.0, [&](double t, std::size_t) {
        const int index = t < note ? 0 : 1;
        // Time within the current note. From 0.9 s on it exceeds the note length, and the return
        // below yields the closing silence.
        const double u = t - index * note;
        if (u >= note)
            return 0.0f;
        const double hz = (index == 0 ? 330 : 277) * (1.0 - 0.06 * u / note);
        // Hold and release add up to 0.43 s, so the level is zero before the note changes at 0.45
        // s and the pitch step makes no click. The saw's 0.5% detuning adds a slow beat.
        return (a.Square(hz, 0.5) * 0.3f + b.Saw(hz * 1.005) * 0.2f) * Adsr(u, 0.01, 0.1, 0.8, 0.05, 0.38);
    });
    Biquad soften = Biquad::LowPass(3000);
    soften.Apply(s);
    return Finish(s, 0.002, 0.05);
}

Signal VolumeSample() {
    return Finish(Chime({{81, 0.8}, {88, 0.8}}, 0.1, 0.15), 0.001, 0.15);
}

Signal ButtonPressed() {
    Random rng(26);
    Oscillator o;
    Signal s = Render(0.12, [&](double t, std::size_t) {
        // Rises by 3200 Hz per second, from 1400 to about 1780 Hz, though the 25 ms decay hides
        // much of the climb.
        return o.Square(1400 + 400 * t * 8, 0.5) * 0.4f * Decay(t, 0.025);
    });
    MixInto(s, Noise(0.05, 5000, 1.0, rng, [](double t) { return 1.0f * Decay(t, 0.003); }), 0);
    Biquad soften = Biquad::LowPass(7000);
    soften.Apply(s);
    return Finish(s, 0.0005, 0.02);
}

Signal ButtonBack() {
    Random rng(27);
    Oscillator o;
    // Falls from 900 to 550 Hz, the opposite direction to ButtonPressed.
    Signal s = Render(
        0.14, [&](double t, std::size_t) { return o.Square(900 - 2500 * t, 0.5) * 0.4f * Decay(t, 0.03); });
    MixInto(s, Noise(0.05, 3500, 1.0, rng, [](double t) { return 1.0f * Decay(t, 0.003); }), 0);
    Biquad soften = Biquad::LowPass(6000);
    soften.Apply(s);
    return Finish(s, 0.0005, 0.02);
}

namespace {
// One voice of a crowd: a buzzy source through vowel formants, with a pitch contour.
Signal CrowdVoice(double seconds, double hz, double glide, double f1, double f2, Random& rng) {
    Oscillator source, vibrato;
    Biquad formant1 = Biquad::BandPass(f1, 5), formant2 = Biquad::BandPass(f2, 7);
    const double rate = rng.Range(4.5f, 6.5f);
    return Render(seconds, [&](double t, std::size_t) {
        const double u = t / seconds;
        const double pitch = hz * (1.0 + glide * u) * (1.0 + 0.02 * vibrato.Sine(rate));
        const float x = source.Saw(pitch) + rng.Bipolar() * 0.3f;
        // The swell reaches zero at about 91% of the length, so a voice ends without a click; a
        // slow tremor moves the level between 40% and 100%.
        const float env =
            static_cast<float>(std::sin(PI * std::min(1.0, u * 1.1)) * (0.7 + 0.3 * std::sin(t * 9)));
        return (formant1.Process(x) + formant2.Process(x) * 0.6f) * env;
    });
}
}  // namespace

Signal CrowdHappy() {
    Random rng(28);
    Signal s(Samples(2.6), 0.0f);
    for (int k = 0; k < 36; ++k) {
        // About half the voices come from a lower pitch range and half from a higher one.
        const double hz = rng.Uniform() < 0.5 ? rng.Range(110, 170) : rng.Range(200, 320);
        const Signal v = CrowdVoice(rng.Range(1.2f, 2.2f), hz, rng.Range(0.05f, 0.3f), rng.Range(650, 850),
                                    rng.Range(1100, 1500), rng);
        // The latest start plus the longest voice is 2.55 s, which fits the 2.6 s signal.
        MixInto(s, v, Samples(rng.Range(0.0f, 0.35f)), 0.35f);
    }
    // Claps and two whistles.
    for (int k = 0; k < 60; ++k)
        MixInto(s, instruments::Clap(rng.Range(0.15f, 0.4f), rng), Samples(rng.Range(0.05f, 2.2f)));
    for (int k = 0; k < 2; ++k) {
        Oscillator whistle;
        const double start = rng.Range(2000, 2600);
        // Each whistle rises by 900 Hz to its middle and returns, with loudness on the same half
        // sine. They start at 0.2 and 1.1 s.
        MixInto(s,
                Render(0.6,
                       [&](double t, std::size_t) {
                           return whistle.Sine(start + 900 * std::sin(PI * t / 0.6)) * 0.15f *
                                  static_cast<float>(std::sin(PI * t / 0.6));
                       }),
                Samples(0.2 + 0.9 * k));
    }
    return Finish(s, 0.05, 0.5);
}

Signal CrowdDisappointed() {
    Random rng(29);
    Signal s(Samples(2.2), 0.0f);
    for (int k = 0; k < 36; ++k) {
        const double hz = rng.Uniform() < 0.5 ? rng.Range(100, 150) : rng.Range(180, 260);
        // "Aww": the pitch falls and the vowel closes from a towards u.
        const Signal v =
            CrowdVoice(rng.Range(1.4f, 2.0f), hz, -0.35, rng.Range(550, 700), rng.Range(900, 1150), rng);
        MixInto(s, v, Samples(rng.Range(0.0f, 0.2f)), 0.35f);
    }
    // One filter closes over the summed crowd, from 2500 Hz to 700 Hz, passing 1600 halfway.
    // SetLowPass keeps its state, so the 32-sample steps blend.
    Biquad closing = Biquad::LowPass(2500);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i % 32 == 0)
            closing.SetLowPass(2500 - 1800 * double(i) / s.size(), 0.7);
        s[i] = closing.Process(s[i]);
    }
    return Finish(s, 0.05, 0.5);
}

Signal CountdownBeep(double hz) {
    // Short enough to sit ahead of the word: the count is carried by the voice, the beep marks it.
    Oscillator o, sub;
    Signal s = Render(0.14, [&](double t, std::size_t) {
        // Adds a sine an octave below the square. Hold plus release is 0.13 s, so the tone is
        // silent before the signal ends.
        return (o.Square(hz, 0.5) * 0.3f + sub.Sine(hz * 0.5) * 0.3f) * Adsr(t, 0.003, 0.03, 0.7, 0.04, 0.09);
    });
    Biquad soften = Biquad::LowPass(4000);
    soften.Apply(s);
    return Finish(s, 0.001, 0.02);
}

Signal GoSparkle() {
    // A bright tick and a shimmer of high bells (2-3 kHz and up), starting with the word.
    Random rng(30);
    Signal s = Noise(0.03, 5000, 1.2, rng, [](double t) { return 2.0f * Decay(t, 0.006); });
    const int notes[] = {96, 100, 103, 108};
    for (int k = 0; k < 4; ++k)
        MixInto(s, instruments::Bell(MidiToHz(notes[k]), 0.05, 0.35f), Samples(0.04 * k));
    // Fades once here and again after the cut, because trimming to 0.85 s could expose a bell that
    // is still ringing. The min only shortens, so a shorter signal is not padded.
    Signal out = Finish(s, 0.001, 0.25);
    out.resize(std::min(out.size(), std::size_t(Samples(0.85))));
    return Finish(out, 0.001, 0.25);
}

Signal GameOverTones() {
    Signal s;
    const int notes[] = {67, 63, 60, 55};
    // Notes start every 0.25 s and fall from 392 to 196 Hz; the last is held longest to close the
    // phrase.
    for (int k = 0; k < 4; ++k)
        MixInto(s, instruments::Chip(MidiToHz(notes[k]), k == 3 ? 0.8 : 0.22, 0.5f, 0.5), Samples(0.25 * k));
    return Finish(s, 0.002, 0.2);
}

}  // namespace audio::effects
