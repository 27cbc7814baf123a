// A V8 engine model: firing pulses with the uneven cross-plane rhythm excite exhaust resonances,
// with intake hiss and valve-train clatter on top. Every engine-like clip (the driving loop, revs,
// ignition, gear change, burnout, the garage idle) is rendered by it.
#pragma once

#include <cstdint>
#include <functional>

#include "Signal.h"

namespace audio {

struct EngineVoice {
    double exhaustBody = 1.0;  // level of the low exhaust resonances
    double rasp = 0.5;         // level of the upper, raspy resonances
    double hiss = 0.15;        // intake noise
    double clatter = 0.08;     // valve-train ticks
    double drive = 2.0;        // saturation of the pipe
};

// Renders `seconds` of engine at rpm(t) (revolutions per minute at time t in seconds), with the
// load (0..1, how hard each pulse fires) given by load(t). With `periodic` the rpm is scaled by a
// hair so that a whole number of engine cycles fits, and the result loops seamlessly.
Signal RenderEngine(double seconds, const std::function<double(double)>& rpm,
                    const std::function<double(double)>& load, const EngineVoice& voice, bool periodic,
                    std::uint64_t seed);

}  // namespace audio
