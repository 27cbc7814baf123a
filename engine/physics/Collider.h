#pragma once
// Base of the collision shapes. A collider on an object with a RigidBody (or under one) is part of
// that body; otherwise it is static and follows its object's transform. A sensor collider has no
// contact response: it reports bodies that enter and leave it (Component::OnSensorEnter/Leave).
// Sizes are in the object's frame and multiplied by its world scale when the shape is built.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class btCollisionShape;

namespace engine {

class RigidBody;
class MeshData;

class Collider : public Component {
public:
    ~Collider() override;

    /// Colliders are in place before bodies awake.
    int ExecutionOrder() const override { return -2000; }

    /// A disabled collider takes no part in contacts, sensors or ray casts.
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, and its object active in the hierarchy.
    bool IsEffective() const;

    /// True for a sensor volume: no contact response, enter/leave events instead.
    bool isSensor = false;
    /// Offset of the shape's centre from the object's origin, in the object's frame (scene units).
    Vector3 center{0.0f};
    /// Friction coefficient of this surface (Bullet multiplies both sides' values; 0..1 typical).
    float friction = 0.5f;
    /// Bounciness of this surface (multiplied with the other side's; 0 = dead, 1 = elastic).
    float restitution = 0.0f;
    /// Resistance to rolling (0 = none).
    float rollingFriction = 0.0f;
    /// Set in scenes as "enabled".
    bool enabled = true;

    /// The body this collider belongs to, or null for a static collider or a sensor.
    RigidBody* AttachedBody() const;

    /// A new Bullet shape for this collider with scale applied (engine internal).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    /// A rough radius of the shape (for continuous collision defaults), scene units, unscaled.
    virtual float BoundingRadius() const = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    bool registered = false;
};

}  // namespace engine
