/*
 * Passes trigger crossings on to Game and keeps the drain statistics. Enter and leave apply the
 * same ownership test, then update PlayStats before calling Game, so the rules read current
 * values.
 */
#include "table/TableSensor.h"

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "game/PlayStats.h"

namespace {
// Position is the identifier: HOLE is 12 and sits at index 12. A name left out would shift those
// after it and leave a null pointer at the end, which the string building in OnSensorEnter cannot
// take.
const std::array<const char*, TableSensor::ID_COUNT> ID_NAMES = {
    "PUSHER",  "EXTRA_BALL_1", "RAMP1_0",  "RAMP1_1", "RAMP2_0", "RAMP2_1", "RAMP3_0",
    "RAMP3_1", "RAMP4_0",      "RAMP4_1",  "RAMP5_0", "RAMP5_1", "HOLE",    "DEADEND",
    "DRIFT0",  "DRIFT1",       "DRIFT2",   "DRIFT3",  "DRIFT4",  "DRIFT",   "EXTRA_BALL_0",
    "HAND1",   "HAND2",        "HAND4",    "HAND5",   "RPM",     "RPM0",    "RPM1",
    "RPM2",    "UTURN",        "WRONGWAY", "UTURN0",  "UTURN1",  "PLATE4",  "PARKING",
};
}  // namespace

const char* TableSensor::IdName(std::int32_t id) {
    return id >= 0 && id < ID_COUNT ? ID_NAMES[static_cast<std::size_t>(id)] : "";
}

// Only this object's own volume counts; whatever entered it is reported.
void TableSensor::OnSensorEnter(engine::Collider& sensor, engine::Collider&) {
    // Compares objects, not colliders, so several colliders on this object would all count, while
    // one on a child object would not.
    if (&sensor.GetObject() != &GetObject()) {
        return;
    }
    PlayStats& stats = PlayStats::Get();
    stats.Hit(std::string("sensor:") + IdName(id));
    if (id == HOLE) {
        // Counts entries into the hole; the flag beside it holds until OnSensorLeave clears it.
        ++stats.ballsDrained;
        stats.ballInDrain = true;
    }
    if (Game::instance != nullptr) {
        Game::instance->SensorEntered(id);
    }
}

void TableSensor::OnSensorLeave(engine::Collider& sensor, engine::Collider&) {
    if (&sensor.GetObject() != &GetObject()) {
        return;
    }
    if (id == HOLE) {
        PlayStats::Get().ballInDrain = false;
    }
    if (Game::instance != nullptr) {
        Game::instance->SensorExited(id);
    }
}
