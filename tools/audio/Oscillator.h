// Band-limited oscillator (polyBLEP edges) with a phase accumulator; frequencies in Hz.
#pragma once

namespace audio {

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

}  // namespace audio
