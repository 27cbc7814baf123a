/*
 * Feeds each input sample to all combs in parallel, sums them and passes the sum through the
 * all-passes in series. The delay lines carry state between calls, so samples must arrive in
 * order.
 */
#include "Reverb.h"

namespace audio {

// A roomSize of 0..1 gives a feedback of 0.7..0.98; feedback must stay below 1 for the tail to die
// away.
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
        // This low-pass sits inside the feedback loop, so high frequencies fade faster than low
        // ones.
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

}  // namespace audio
