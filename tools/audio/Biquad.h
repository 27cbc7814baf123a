// Second-order filter (RBJ cookbook forms) of the synthesiser, processed sample by sample.
#pragma once

#include "Signal.h"

namespace audio {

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

}  // namespace audio
