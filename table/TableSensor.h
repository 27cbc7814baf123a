#pragma once
// A trigger volume with an identifier: reports the ball entering and leaving it to the controller
// (Game::SensorEntered / SensorExited), which decides what the crossing means.

#include <cstdint>

#include "engine/core/Component.h"

class TableSensor : public engine::Component {
public:
    enum ID : std::int32_t {
        PUSHER = 0,
        EXTRA_BALL_1 = 1,
        RAMP1_0 = 2,
        RAMP1_1 = 3,
        RAMP2_0 = 4,
        RAMP2_1 = 5,
        RAMP3_0 = 6,
        RAMP3_1 = 7,
        RAMP4_0 = 8,
        RAMP4_1 = 9,
        RAMP5_0 = 10,
        RAMP5_1 = 11,
        HOLE = 12,
        DEADEND = 13,
        DRIFT0 = 14,
        DRIFT1 = 15,
        DRIFT2 = 16,
        DRIFT3 = 17,
        DRIFT4 = 18,
        DRIFT = 19,
        EXTRA_BALL_0 = 20,
        HAND1 = 21,
        HAND2 = 22,
        HAND4 = 23,
        HAND5 = 24,
        RPM = 25,
        RPM0 = 26,
        RPM1 = 27,
        RPM2 = 28,
        UTURN = 29,
        WRONGWAY = 30,
        UTURN0 = 31,
        UTURN1 = 32,
        PLATE4 = 33,
        PARKING = 34,
    };
    /// Number of identifiers.
    static constexpr int ID_COUNT = 35;

    ID id = PUSHER;  ///< scene

    /// The identifier's name ("HOLE"); "" for a value that is no identifier.
    static const char* IdName(std::int32_t id);

    void OnSensorEnter(engine::Collider& sensor, engine::Collider& other) override;
    void OnSensorLeave(engine::Collider& sensor, engine::Collider& other) override;
};
