/*
 * Measures a clip in two ways. For loudness, the channels are K-weighted, cut into overlapping
 * blocks and reduced to one power per block, from which the maximum and the gated mean are taken.
 * RMS and peak come from the unweighted samples.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Dsp.h"

namespace audio {

namespace {
// Takes a mean square, not an amplitude: 0.01 gives -20 dB. The floor keeps silence finite, where
// log10(0) would be minus infinity.
double ToDb(double power) {
    return power > 1e-20 ? 10.0 * std::log10(power) : -200.0;
}

// K-weighting: the high shelf (+4 dB above ~1.5 kHz) and the 38 Hz high-pass of the standard.
Signal KWeighted(const Signal& s) {
    Signal out(s.size());
    // High shelf realised as the sum of the input and a high-passed copy (gain 10^(4/20) - 1).
    Biquad high = Biquad::HighPass(1500.0, 0.7071);
    Biquad low = Biquad::HighPass(38.0, 0.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = s[i];
        // Well above the corner the copy adds in full, giving a gain of 1.5849 (+4 dB); well below
        // it the gain stays 1.
        const float shelved = x + 0.5849f * high.Process(x);
        out[i] = low.Process(shelved);
    }
    return out;
}

// Channel powers are summed, not averaged, so two equal channels read 3 dB above one. Each channel
// needs at least `frames` samples.
std::vector<double> BlockPowers(const std::vector<Signal>& weighted, std::size_t frames) {
    const std::size_t block = Samples(0.4), hop = Samples(0.1);
    std::vector<double> powers;
    if (frames < block) {
        double sum = 0;
        for (const Signal& c : weighted)
            for (std::size_t i = 0; i < frames; ++i)
                sum += double(c[i]) * c[i];
        powers.push_back(frames ? sum / frames : 0.0);  // a short clip is one block of its own length
        return powers;
    }
    // Blocks overlap by three quarters; an end piece that fills no block is left out.
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        double sum = 0;
        for (const Signal& c : weighted)
            for (std::size_t i = start; i < start + block; ++i)
                sum += double(c[i]) * c[i];
        powers.push_back(sum / block);
    }
    return powers;
}
}  // namespace

Loudness Measure(const Stereo& clip) {
    std::vector<Signal> weighted{KWeighted(clip.left)};
    if (!clip.right.empty())
        weighted.push_back(KWeighted(clip.right));
    const std::size_t frames = clip.left.size();
    const std::vector<double> powers = BlockPowers(weighted, frames);

    Loudness result{};
    double maxPower = 0;
    for (double p : powers)
        maxPower = std::max(maxPower, p);
    result.momentaryMaxLufs = -0.691 + ToDb(maxPower);

    // Absolute gate at -70 LUFS, then relative gate 10 LU below the absolute-gated mean.
    auto gatedMean = [&](double thresholdLufs) {
        double sum = 0;
        int count = 0;
        for (double p : powers)
            if (-0.691 + ToDb(p) > thresholdLufs) {
                sum += p;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    // A first mean of -20 LUFS sets the second gate at -30.
    const double absolute = gatedMean(-70.0);
    result.integratedLufs = -0.691 + ToDb(gatedMean(-0.691 + ToDb(absolute) - 10.0));

    double sum = 0, peak = 0;
    std::size_t count = 0;
    // An empty right channel adds neither energy nor count, so mono averages correctly.
    for (const Signal* c : {&clip.left, &clip.right}) {
        for (float x : *c) {
            sum += double(x) * x;
            peak = std::max(peak, double(std::fabs(x)));
        }
        count += c->size();
    }
    result.rmsDbfs = ToDb(count ? sum / count : 0.0);
    result.peakDbfs = 20.0 * std::log10(std::max(peak, 1e-10));
    return result;
}

}  // namespace audio
