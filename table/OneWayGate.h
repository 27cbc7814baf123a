#pragma once
// The one-way gate across the top of the shooter lane ("oneWayGate"): a ball coming up the lane
// passes, a ball coming down from the top meets a solid, slanted flap that turns it into the right
// orbit. The gate's object carries two sensor boxes, in this order: the entry zone (in the lane just
// below the flap) and the clearance zone (holding the entry zone and the whole flap). A ball entering
// the entry zone opens the gate: the flap's collider (child "flap") is switched off. It is switched
// on again only when no ball is left in the clearance zone, so the flap never appears inside a ball.
// The state follows from where the ball is, so nothing of it is saved. The visible plate hangs from
// the child "hinge" and swings up about the hinge's local x while the gate is open; Game's frame step
// drives that swing.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class OneWayGate : public engine::Component {
public:
    /// The plate's swing while open about the hinge's local x, degrees (the sign picks the side).
    float openAngle = 75.0f;  ///< scene
    /// How fast the plate swings, degrees per second.
    static constexpr float SWING_SPEED = 900.0f;

    engine::Collider* entryZone = nullptr;
    engine::Collider* clearanceZone = nullptr;
    engine::Collider* flap = nullptr;
    engine::Transform* hinge = nullptr;
    engine::Quaternion hingeRest{1.0f, 0.0f, 0.0f, 0.0f};  ///< the hinge's local rotation when shut
    int ballsInside = 0;                                   ///< balls overlapping the clearance zone
    float angle = 0.0f;                                    ///< the plate's swing now, degrees

    void Awake() override;

    /// True while the flap lets the ball through.
    bool IsOpen() const;
    /// Frame hook (the plate's swing), called by Game in every state.
    void ManagedUpdate();

    void OnSensorEnter(engine::Collider& sensor, engine::Collider& other) override;
    void OnSensorLeave(engine::Collider& sensor, engine::Collider& other) override;

private:
    /// Whether the ball's collider overlaps the flap's box now (a ball put down inside the gate).
    bool TouchesFlap(const engine::Collider& ball) const;
};
