// What the table's sensors and targets report. The shooter lane and the parking spot switch the
// flippers off and on; no other rule scores yet.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/TableSensor.h"

namespace {
constexpr float ENGINE_REV = 4.0f;  // engine target level of a rev
}  // namespace

void Game::SensorEntered(std::int32_t id) {
    switch (id) {
        case TableSensor::PUSHER: {
            const bool fromParking = sensorCamera == parkingCamera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            canMoveHands = false;
            sensorCamera = pusherCamera;
            if (!fromParking) {
                ball->SetEngine(ENGINE_REV);
                PlayMusic();
            }
            break;
        }
        case TableSensor::PARKING:
            sensorCameraLerpSpeedMultiplier = 1.0f;
            sensorCamera = parkingCamera;
            canMoveHands = false;
            ball->SetEngine(ENGINE_REV);
            PlayMusic();
            break;
        default:
            break;
    }
}

void Game::SensorExited(std::int32_t id) {
    switch (id) {
        case TableSensor::PUSHER:
            sensorCamera = nullptr;
            canMoveHands = true;
            PlayMusic();
            engine::Log::Info("pusher exited");
            break;
        default:
            break;
    }
}

void Game::CollisionWithHitSwitch(std::int32_t id) {
    (void)id;
}

void Game::CollisionWithMushroom() {}

void Game::CollisionWithBumper() {}

void Game::CollisionWithHand() {}

void Game::CollisionWithPusher() {}
