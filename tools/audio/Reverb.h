// Schroeder-Moorer room of the synthesiser: parallel damped combs into series all-passes.
#pragma once

#include <cstddef>
#include <vector>

namespace audio {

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

}  // namespace audio
