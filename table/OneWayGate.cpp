/*
 * Lets a ball through by switching off the flap's collider while sensor zones report it, and
 * swings a hinge to match. Entering the entry zone opens the flap; the last ball leaving the
 * clearance zone closes it. The collider's enabled state is the only record of open or closed, so
 * the hinge merely follows it, frame by frame.
 */
#include "table/OneWayGate.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "table/Ball.h"
#include "table/ElementParts.h"

namespace {
bool IsBall(const engine::Collider& collider) {
    return collider.GetObject().GetComponentOptional<Ball>() != nullptr;
}
}  // namespace

void OneWayGate::Awake() {
    // Component order matters: the first sensor found becomes the entry zone, the next the
    // clearance zone.
    for (const auto& component : GetObject().Components()) {
        auto* collider = dynamic_cast<engine::Collider*>(component.get());
        if (collider == nullptr || !collider->isSensor) {
            continue;
        }
        (entryZone == nullptr ? entryZone : clearanceZone) = collider;
    }
    flap = ElementParts::Child<engine::Collider>(GetObject(), "flap");
    engine::Object* hingeObject = GetObject().FindChild("hinge");
    hinge = hingeObject != nullptr ? &hingeObject->GetTransform() : nullptr;
    if (hinge != nullptr) {
        hingeRest = hinge->LocalRotation();
    }
}

bool OneWayGate::IsOpen() const {
    return flap != nullptr && !flap->IsEnabled();
}

// Sensor events come after the physics step, when Bullet is not iterating its objects: the flap's
// collider can leave and rejoin the world from here.
void OneWayGate::OnSensorEnter(engine::Collider& sensor, engine::Collider& other) {
    if (&sensor.GetObject() != &GetObject() || !IsBall(other) || flap == nullptr) {
        return;
    }
    if (&sensor == clearanceZone) {
        ++ballsInside;
        // A ball already overlapping the flap must not be held by it; one merely inside the zone
        // leaves a closed flap closed.
        if (TouchesFlap(other)) {
            flap->SetEnabled(false);
        }
    } else if (&sensor == entryZone) {
        flap->SetEnabled(false);
    }
}

void OneWayGate::OnSensorLeave(engine::Collider& sensor, engine::Collider& other) {
    if (&sensor.GetObject() != &GetObject() || &sensor != clearanceZone || !IsBall(other) ||
        flap == nullptr) {
        return;
    }
    ballsInside = std::max(0, ballsInside - 1);
    // With two balls inside, the first to leave lowers the count to 1 and the flap stays open for
    // the second.
    if (ballsInside == 0) {
        flap->SetEnabled(true);
    }
}

bool OneWayGate::TouchesFlap(const engine::Collider& ball) const {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(flap);
    if (box == nullptr) {
        return false;
    }
    // Works in the flap's local frame, with the box centred on the origin. Clamping gives the
    // box's nearest point: half depth 0.1 and a centre 0.4 out leave a distance of 0.3.
    const engine::Vector3 centre =
        flap->GetTransform().InverseTransformPoint(ball.GetTransform().TransformPoint(ball.center)) -
        box->center;
    const engine::Vector3 half = box->size * 0.5f;
    return glm::length(centre - glm::clamp(centre, -half, half)) < ball.BoundingRadius();
}

void OneWayGate::ManagedUpdate() {
    if (hinge == nullptr) {
        return;
    }
    const float target = IsOpen() ? openAngle : 0.0f;
    const float step = SWING_SPEED * engine::Time::DeltaTime();
    // Limits the swing to one step without overshoot: from 42 towards 45 with a step of 5, it adds
    // 3.
    const float next = angle + std::clamp(target - angle, -step, step);
    if (next != angle) {
        angle = next;
        hinge->SetLocalRotation(hingeRest *
                                glm::angleAxis(glm::radians(angle), engine::Vector3(1.0f, 0.0f, 0.0f)));
    }
}
