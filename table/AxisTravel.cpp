/*
 * Pushes a sliding body along its own z, then measures its position in the axis object's frame and
 * corrects it there. A body within the limits and close to the axis is left alone, so its position
 * is not rewritten on every call.
 */
#include "table/AxisTravel.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace {
constexpr float ON_AXIS = 0.001f;  // sideways drift tolerated before the part is put back, units
}  // namespace

bool AxisTravel::Drive(engine::RigidBody& body, const engine::Transform& axis, float velocityChange,
                       float minZ, float maxZ) {
    body.AddVelocityChange(body.Rotation() * engine::Vector3(0.0f, 0.0f, velocityChange));
    engine::Vector3 local = axis.InverseTransformPoint(body.Position());
    const bool onAxis = std::fabs(local.x) <= ON_AXIS && std::fabs(local.y) <= ON_AXIS;
    if (local.z >= minZ && local.z <= maxZ && onAxis) {
        return false;
    }
    bool passed = false;
    if (local.z < minZ || local.z > maxZ) {
        body.SetVelocity(engine::Vector3(0.0f));
        // With limits -1 and 0, a depth of 0.2 becomes 0. Mere sideways drift skips this block, so
        // the part keeps its velocity and the result is false.
        local.z = local.z < minZ ? minZ : maxZ;
        passed = true;
    }
    body.SetPosition(axis.TransformPoint(engine::Vector3(0.0f, 0.0f, local.z)));
    return passed;
}

float AxisTravel::Depth(const engine::RigidBody& body, const engine::Transform& axis) {
    return axis.InverseTransformPoint(body.Position()).z;
}
