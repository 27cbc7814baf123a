/*
 * Connects the physics classes to the scene loader. RegisterPhysicsComponents binds each
 * scene-file name to a type and its member pointers, and hands over ReadSection for the world-wide
 * settings. ReadSection checks each value before it passes it to the scene's PhysicsWorld, and
 * throws a SceneError that names the file and key when one is malformed.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneError.h"

namespace engine {
namespace {

// The fields every collider shares; the builder is a temporary of the calling expression.
template <class T>
ComponentTypeBuilder<T>& ColliderFields(ComponentTypeBuilder<T>&& builder) {
    // The reference returned is to the caller's temporary, which dies at the end of the full
    // statement: chain further Field calls there and do not store it.
    return builder.Field("isSensor", &Collider::isSensor)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("restitution", &Collider::restitution)
        .Field("rollingFriction", &Collider::rollingFriction)
        .Field("enabled", &Collider::enabled);
}

// Settings are applied as they are read, so those handled before a bad key have already reached
// the world when the error is thrown.
void ReadSection(Scene& scene, const nlohmann::json& section, const std::string& file) {
    auto fail = [&](const std::string& key, const std::string& what) {
        // Throws, so code after a failed check does not run and can rely on what was checked.
        throw SceneError(file, "", key, file + ": section \"physics\": " + key + ": " + what);
    };
    if (!section.is_object()) {
        fail("physics", "expected an object");
    }
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    for (const auto& [key, value] : section.items()) {
        if (key == "gravity") {
            // The array and size tests come first, so the indexing behind them stays in bounds.
            if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
                !value[2].is_number()) {
                fail(key, "expected [x, y, z]");
            }
            world.SetGravity(Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>()));
        } else if (key == "ignoreLayerCollisions") {
            if (!value.is_array()) {
                fail(key, "expected an array of [a, b] layer pairs");
            }
            for (const auto& pair : value) {
                // Layers become bit positions in 32-bit masks, hence 0 to 31: [3, 31] passes, [3,
                // 32] fails. The integer test precedes get<int>, which would otherwise cut 2.5
                // down to 2.
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
                    !pair[1].is_number_integer() || pair[0].get<int>() < 0 || pair[0].get<int>() > 31 ||
                    pair[1].get<int>() < 0 || pair[1].get<int>() > 31) {
                    fail(key, "each entry is [a, b] with layers 0-31");
                }
                // One entry covers both directions, so [2, 5] needs no [5, 2]. The section can
                // only switch pairs off.
                world.SetLayerCollision(pair[0].get<int>(), pair[1].get<int>(), false);
            }
        } else if (key.empty() || key.front() != '_') {
            // A key that starts with an underscore is ignored; any other unknown key fails, so
            // typing errors show up. The empty test guards front(), which is undefined on an empty
            // string.
            fail(key, "unknown key");
        }
    }
}

}  // namespace

// The quoted names are the scene-file format: renaming one breaks existing scenes, while renaming
// the C++ member behind it does not.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    MeshFilter::Register(registry);
    registry.Register<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::mass)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("continuousCollision", &RigidBody::continuousCollision)
        .Field("ccdMotionThreshold", &RigidBody::ccdMotionThreshold)
        .Field("ccdSweptSphereRadius", &RigidBody::ccdSweptSphereRadius)
        .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
        .Field("centerOfMass", &RigidBody::centerOfMass)
        .Field("linearFactor", &RigidBody::linearFactor)
        .Field("angularFactor", &RigidBody::angularFactor)
        .Field("zeroLocalInertia", &RigidBody::zeroLocalInertia)
        .Field("neverSleep", &RigidBody::neverSleep)
        .Field("detectsSensors", &RigidBody::detectsSensors);
    // The shared fields go in first, then the type's own are chained onto the same builder.
    ColliderFields(registry.Register<SphereCollider>("SphereCollider"))
        .Field("radius", &SphereCollider::radius);
    ColliderFields(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
    ColliderFields(registry.Register<CapsuleCollider>("CapsuleCollider"))
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    ColliderFields(registry.Register<CylinderCollider>("CylinderCollider"))
        .Field("radius", &CylinderCollider::radius)
        .Field("height", &CylinderCollider::height)
        .Field("direction", &CylinderCollider::direction);
    ColliderFields(registry.Register<ConvexHullCollider>("ConvexHullCollider"))
        .Field("points", &ConvexHullCollider::points);
    // Has no fields of its own, as its geometry comes from the MeshFilter.
    ColliderFields(registry.Register<MeshCollider>("MeshCollider"));
    registry.RegisterSection("physics", ReadSection);
}

}  // namespace engine
