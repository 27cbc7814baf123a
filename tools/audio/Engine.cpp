/*
 * Renders an engine as firing pulses shaped by resonant filters. The rpm curve is summed into an
 * engine-cycle phase, and each cylinder's firing is placed where that phase reaches its target. A
 * firing writes to three tracks: the exhaust pulse, a mechanical tick and an envelope for the
 * hiss. The chain then filters these with a noise track into one signal. Loops fit whole cycles,
 * wrap late events and keep the third filtered copy.
 */
#include "Engine.h"

#include <cmath>
#include <vector>

#include "Dsp.h"
#include "Random.h"

namespace audio {

namespace {
// Cross-plane V8: the firing order puts two pulses per bank close together, heard as the burble.
constexpr double CYLINDER_OFFSET[8] = {0.0, 0.018, -0.012, 0.01, 0.0, 0.016, -0.014, 0.008};
// Unequal levels give the cylinders a pattern that repeats once per cycle instead of an even
// drone.
constexpr double CYLINDER_LEVEL[8] = {1.0, 0.78, 0.93, 0.7, 0.97, 0.82, 0.9, 0.74};
}  // namespace

Signal RenderEngine(double seconds, const std::function<double(double)>& rpm,
                    const std::function<double(double)>& load, const EngineVoice& voice, bool periodic,
                    std::uint64_t seed) {
    const int n = Samples(seconds);
    Random rng(seed);

    // Engine cycle phase (one cycle = two revolutions = eight firings), integrated from the rpm.
    std::vector<double> cycles(n + 1, 0.0);
    // Dividing by 120 turns revolutions per minute into cycles per second: 2100 rpm gives 17.5.
    for (int i = 0; i < n; ++i)
        cycles[i + 1] = cycles[i] + rpm(double(i) / RATE) / 120.0 / RATE;
    double scale = 1.0;
    // Stretches the phase to a whole number of cycles, at least one, so the firing pattern meets
    // itself at the seam: 34.6 cycles become 35. The total must be above zero.
    if (periodic)
        scale = std::max(1.0, std::round(cycles[n])) / cycles[n];
    for (double& c : cycles)
        c *= scale;

    Signal excitation(n, 0.0f), ticks(n, 0.0f), hissEnvelope(n, 0.0f);
    const int pulseLength = Samples(0.0025);
    Signal pulse(pulseLength);
    for (int i = 0; i < pulseLength; ++i) {
        const double u = double(i) / pulseLength;
        // Starts and ends at zero, with a positive push for two thirds of its length and a weaker
        // suction after it.
        pulse[i] = static_cast<float>((1.0 - u) * (1.0 - u) * std::sin(PI * u * 1.5));
    }
    const int totalCycles = static_cast<int>(std::ceil(cycles[n])) + 1;
    int at = 0;
    for (int cycle = 0; cycle < totalCycles; ++cycle) {
        for (int k = 0; k < 8; ++k) {
            const double target = cycle + (k + CYLINDER_OFFSET[k]) / 8.0;
            // Moves forward only. This works because offsets are small fractions of the firing
            // spacing, so targets keep rising from one cylinder to the next.
            while (at < n && cycles[at + 1] <= target)
                ++at;
            if (at >= n)
                break;
            const double t = double(at) / RATE;
            // Load is read at the moment of firing; even at zero load a pulse keeps 35% of its
            // strength.
            const float level =
                static_cast<float>(CYLINDER_LEVEL[k] * (0.9 + 0.2 * rng.Uniform()) * (0.35 + 0.65 * load(t)));
            Signal shaped = pulse;
            Scale(shaped, level);
            if (periodic) {
                MixWrapped(excitation, shaped, at, 1.0f);
            } else {
                MixInto(excitation, shaped, at, 1.0f);
            }
            // In a loop the tick and hiss of a late firing wrap to the start like its pulse.
            const int tickAt = at + Samples(0.002);
            const float tick = level * rng.Range(0.6f, 1.0f);
            if (tickAt < n || periodic)
                ticks[tickAt % n] += tick;
            for (int j = 0; j < Samples(0.006); ++j) {
                // Adds rather than sets: at 2100 rpm firings are about 7 ms apart and stay
                // separate, while at 5500 the 6 ms stretches overlap and the hiss builds up.
                if (at + j < n || periodic)
                    hissEnvelope[(at + j) % n] += level;
            }
        }
    }
    // Restores the common length in case a late pulse extended the track, since the chain indexes
    // all inputs by this one's size.
    excitation.resize(n);

    Signal noise(n);
    for (float& x : noise)
        x = rng.Bipolar();

    auto chain = [&](Signal& exc, Signal& tick, Signal& hissEnv, Signal& hissNoise) {
        // Filters are created inside the chain, so they start at rest and hold their state across
        // the tiled copies.
        Biquad body1 = Biquad::BandPass(95, 1.6), body2 = Biquad::BandPass(210, 2.5);
        Biquad rasp1 = Biquad::BandPass(480, 3.0), rasp2 = Biquad::BandPass(1150, 3.5);
        Biquad rasp3 = Biquad::BandPass(2300, 3.0);
        Biquad tickFilter = Biquad::BandPass(3800, 4.0), hissFilter = Biquad::BandPass(700, 0.8);
        Biquad smoothEnv = Biquad::LowPass(60), tone = Biquad::LowPass(3500), dc = Biquad::HighPass(35);
        for (std::size_t i = 0; i < exc.size(); ++i) {
            const float e = exc[i];
            float x =
                static_cast<float>(voice.exhaustBody) * (body1.Process(e) * 1.0f + body2.Process(e) * 1.4f) +
                static_cast<float>(voice.rasp) *
                    (rasp1.Process(e) * 2.4f + rasp2.Process(e) * 1.8f + rasp3.Process(e) * 0.8f);
            // Saturates the exhaust before hiss and clatter join, so those stay undistorted.
            x = std::tanh(x * static_cast<float>(voice.drive)) / static_cast<float>(voice.drive);
            // The 60 Hz low-pass rounds the envelope's hard steps, turning them into puffs.
            const float h = hissFilter.Process(hissNoise[i]) * smoothEnv.Process(hissEnv[i]);
            const float c = tickFilter.Process(tick[i]);
            // Clatter bypasses the tone low-pass to stay sharp. The result overwrites the
            // excitation, which the caller returns.
            exc[i] = dc.Process(tone.Process(x + static_cast<float>(voice.hiss) * h) +
                                static_cast<float>(voice.clatter) * c * 6.0f);
        }
    };
    if (periodic) {
        // The chain is run over three periods of every input and the last one kept (seamless loop).
        auto tile = [&](const Signal& s) {
            Signal t(s.size() * 3);
            for (int k = 0; k < 3; ++k)
                std::copy(s.begin(), s.end(), t.begin() + k * s.size());
            return t;
        };
        // The noise is tiled too; fresh noise in each copy would make the hiss differ at the seam.
        Signal e = tile(excitation), t = tile(ticks), h = tile(hissEnvelope), z = tile(noise);
        chain(e, t, h, z);
        return Signal(e.begin() + 2 * n, e.end());
    }
    chain(excitation, ticks, hissEnvelope, noise);
    return excitation;
}

}  // namespace audio
