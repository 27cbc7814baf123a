/*
 * Stores only the pose relative to the parent. World values are recomputed through the chain of
 * parents on each call, so they follow an ancestor's move without any update here. World setters
 * first convert their input into the parent's space and then store it as local. Every write also
 * raises changeStamp.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& position) {
    local.position = position;
    ++changeStamp;
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Renormalized on each write, so rounding errors from repeated Rotate calls do not build up.
    local.rotation = glm::normalize(rotation);
    ++changeStamp;
}

void Transform::SetLocalScale(const Vector3& scale) {
    local.scale = scale;
    ++changeStamp;
}

Vector3 Transform::LocalEulerAngles() const {
    return Euler::FromQuaternion(local.rotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Euler::ToQuaternion(degrees));
}

void Transform::SetLocalPose(const Pose& pose) {
    local = pose;
    local.rotation = glm::normalize(local.rotation);
    ++changeStamp;
}

Pose Transform::ParentWorldPose() const {
    const Object* parent = owner.Parent();
    return parent != nullptr ? parent->GetTransform().WorldPose() : Pose{};
}

Pose Transform::WorldPose() const {
    const Object* parent = owner.Parent();
    if (parent == nullptr) {
        return local;
    }
    // Recurses up to the root, so the cost grows with depth; callers needing several world values
    // should fetch the pose once. The parent's pose goes on the left because local is expressed in
    // its space.
    return parent->GetTransform().WorldPose().Combine(local);
}

Vector3 Transform::Position() const {
    return WorldPose().position;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(ParentWorldPose().InverseTransformPoint(position));
}

Quaternion Transform::Rotation() const {
    return WorldPose().rotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so local is inverse(parent) * world. With the parent
    // turned 90 degrees about Y and a target of 120 about Y, the stored local turn is 30.
    SetLocalRotation(glm::inverse(ParentWorldPose().rotation) * rotation);
}

Vector3 Transform::EulerAngles() const {
    return Euler::FromQuaternion(Rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler::ToQuaternion(degrees));
}

Vector3 Transform::LossyScale() const {
    return WorldPose().scale;
}

void Transform::SetWorldPose(const Vector3& position, const Quaternion& rotation) {
    // Fetched once for both conversions, and the stamp rises once for the pair. Local scale is not
    // touched.
    const Pose parent = ParentWorldPose();
    local.position = parent.InverseTransformPoint(position);
    local.rotation = glm::normalize(glm::inverse(parent.rotation) * rotation);
    ++changeStamp;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    return WorldPose().ToMatrix();
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return WorldPose().TransformPoint(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return WorldPose().InverseTransformPoint(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    // Uses rotation only, so position and scale have no effect and the vector keeps its length.
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3(0.0f, 0.0f, 1.0f);
}

Vector3 Transform::Up() const {
    return Rotation() * Vector3(0.0f, 1.0f, 0.0f);
}

Vector3 Transform::Right() const {
    return Rotation() * Vector3(1.0f, 0.0f, 0.0f);
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right turns the object about its own current axes; the other order would
    // turn it about the parent's axes.
    SetLocalRotation(local.rotation * Euler::ToQuaternion(eulerDegrees));
}

void Transform::RotateAround(const Vector3& localAxis, float angleDegrees) {
    // The engine:: prefix is needed because the member function Rotation hides that name inside
    // this class.
    SetLocalRotation(local.rotation * engine::Rotation::AngleAxis(angleDegrees, localAxis));
}

}  // namespace engine
