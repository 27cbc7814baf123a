#include "game/CountDownTimer.h"

#include <limits>

#include "engine/core/Time.h"

namespace {
// The smallest positive float: anything at or below it counts as no time left.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
}  // namespace

bool CountDownTimer::Tick() {
    return Tick(engine::Time::DeltaTime());
}

bool CountDownTimer::Tick(float deltaTime) {
    if (time <= EPSILON) {
        return true;
    }
    time -= deltaTime;
    if (time <= EPSILON) {
        time = 0.0f;
        return true;
    }
    return false;
}

bool CountDownTimer::TimeReached() const {
    return time <= EPSILON;
}

bool CountDownTimer::IsMoreTime() const {
    return time > EPSILON;
}
