// Play input: the touches of the frame become the flippers' and the plunger's touch flags, strong
// accelerations become nudges of the ball, and a new touch shifts the RPM and DRIFT lane lamps.

#include <algorithm>
#include <glm/geometric.hpp>

#include "camera/MainCamera.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "table/Pusher.h"
#include "table/TableSwitchGroup.h"

namespace {
constexpr float SHAKE_THRESHOLD_SQUARED = 3.0625f;  // g^2: a nudge needs more than 1.75 g
constexpr int MAX_SHAKES = 5;                       // nudges in one run
constexpr float SHAKE_RUN_TIME = 2.0f;              // s of ticks after a nudge that end the run
constexpr float FULL_SHAKE = 7.5f;                  // g of a shake that nudges at full strength
}  // namespace

void Game::GetInput() {
    touchLeft = false;
    touchRight = false;
    const float half = static_cast<float>(engine::Screen::Width()) * 0.5f;
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            continue;
        }
        // A touch exactly on the centre line counts for neither side.
        if (touch.x < half) {
            touchLeft = true;
        } else if (touch.x > half) {
            touchRight = true;
        }
    }
    leftHand->touch = touchLeft && canMoveHands;
    upperLeftHand->touch = touchLeft && canMoveHands;
    if (touchRight) {
        rightHand->touch = canMoveHands;
        upperRightHand->touch = canMoveHands;
        rpmHand->touch = canMoveHands;
        pusher->touch = !canMoveHands;
    } else {
        rightHand->touch = false;
        upperRightHand->touch = false;
        rpmHand->touch = false;
        pusher->touch = false;
    }
    if (!canMoveHands) {
        return;
    }

    for (const engine::AccelerationEvent& event : engine::Input::AccelerationEvents()) {
        engine::Vector3 a(event.x, event.y, event.z);
        if (glm::dot(a, a) > SHAKE_THRESHOLD_SQUARED && shakes <= MAX_SHAKES - 1) {
            a.z = -a.z;
            const engine::Vector3 w = mainCamera->GetTransform().Rotation() * a;
            const float m = glm::length(w);
            const engine::Transform& frame = table->GetTransform();
            engine::Vector3 h = frame.InverseTransformDirection(w);
            h.y = 0.0f;
            if (glm::dot(h, h) > 0.0f) {
                h = glm::normalize(h);
            }
            h *= std::min(m / FULL_SHAKE, 1.0f);
            ball->Shaked(frame.TransformDirection(h));
            shakeTimer.SetTime(SHAKE_RUN_TIME);
            shakes += 1;
        }
        if (shakes != 0 && shakeTimer.Tick()) {
            shakes = 0;
        }
    }
}

// One held touch shifts the lanes once; the right half wins when both halves are touched.
void Game::FlipLaneIndicators() {
    if (indicatorsFlipped) {
        if (!touchLeft && !touchRight) {
            indicatorsFlipped = false;
        }
        return;
    }
    if (rpmSensorCollision || driftSensorCollision || !canMoveHands) {
        return;
    }
    if (touchRight) {
        rpmLights->FlipRight();
        driftLights->FlipRight();
        indicatorsFlipped = true;
    } else if (touchLeft) {
        rpmLights->FlipLeft();
        driftLights->FlipLeft();
        indicatorsFlipped = true;
    }
}
