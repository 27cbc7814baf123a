#pragma once
// Where an object is: its local position, rotation and scale relative to its parent, and the world
// placement derived from them. Every Object owns one; game code and physics move objects through it.

#include <cstdint>

#include "engine/math/Pose.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& ownerIn) : owner(ownerIn) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// Position relative to the parent, scene units.
    const Vector3& LocalPosition() const { return local.position; }
    void SetLocalPosition(const Vector3& position);
    /// Rotation relative to the parent.
    const Quaternion& LocalRotation() const { return local.rotation; }
    void SetLocalRotation(const Quaternion& rotation);
    /// Scale relative to the parent (1 = unscaled).
    const Vector3& LocalScale() const { return local.scale; }
    void SetLocalScale(const Vector3& scale);
    /// Local rotation as Euler degrees (z, then x, then y), each in [0, 360).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    /// The local pose in one piece.
    const Pose& LocalPose() const { return local; }
    void SetLocalPose(const Pose& pose);

    /// World position, scene units.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    /// World rotation.
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    /// World rotation as Euler degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    /// World scale (product of the scales up the hierarchy; exact without rotated non-uniform scale).
    Vector3 LossyScale() const;
    /// The whole world pose; the other world getters are views of it.
    Pose WorldPose() const;
    /// Sets world position and rotation together (scale stays local).
    void SetWorldPose(const Vector3& position, const Quaternion& rotation);
    /// Local-to-world matrix, column-major.
    Matrix4 LocalToWorldMatrix() const;

    /// A point in this object's frame, in world coordinates.
    Vector3 TransformPoint(const Vector3& point) const;
    /// A world point, in this object's frame.
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// A direction rotated from this object's frame to the world (length kept).
    Vector3 TransformDirection(const Vector3& direction) const;
    /// A world direction rotated into this object's frame.
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    /// The object's local +z, +y and +x axes in world space (unit length).
    Vector3 Forward() const;
    Vector3 Up() const;
    Vector3 Right() const;

    /// Turns the object by Euler degrees about its own axes (local rotation = local * Euler).
    void Rotate(const Vector3& eulerDegrees);
    /// Turns the object by angleDegrees about an axis given in its own frame.
    void RotateAround(const Vector3& localAxis, float angleDegrees);

    /// The object this transform belongs to.
    Object& GetObject() const { return owner; }

    /// Counts every change to any transform in the process; physics uses it to skip syncing when
    /// nothing moved.
    static std::uint64_t ChangeStamp() { return changeStamp; }

private:
    Pose ParentWorldPose() const;

    Object& owner;
    Pose local;
    static inline std::uint64_t changeStamp = 0;
};

}  // namespace engine
