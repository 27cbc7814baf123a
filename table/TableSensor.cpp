#include "table/TableSensor.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"

// Only this object's own volume counts; whatever entered it is reported.
void TableSensor::OnSensorEnter(engine::Collider& sensor, engine::Collider&) {
    if (&sensor.GetObject() == &GetObject() && Game::instance != nullptr) {
        Game::instance->SensorEntered(id);
    }
}

void TableSensor::OnSensorLeave(engine::Collider& sensor, engine::Collider&) {
    if (&sensor.GetObject() == &GetObject() && Game::instance != nullptr) {
        Game::instance->SensorExited(id);
    }
}
