#pragma once
// The travel of a part that slides along its axis object's local z (the plunger, the slingshot
// kickers): a velocity change per physics step, then the part is kept on the axis and within its
// limits by code rather than by a joint of the physics engine.

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

class AxisTravel {
public:
    /// Adds velocityChange (units/s) along the part's own local z. Then, if the part left its axis by
    /// more than a millimetre or passed minZ or maxZ (scene units along the axis), it is put back on
    /// the axis at its depth, clamped into the limits; a passed limit also stops it. True when a limit
    /// was passed.
    static bool Drive(engine::RigidBody& body, const engine::Transform& axis, float velocityChange,
                      float minZ, float maxZ);
    /// Depth of the part along the axis, scene units.
    static float Depth(const engine::RigidBody& body, const engine::Transform& axis);
};
