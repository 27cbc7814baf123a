#pragma once
// Inside of PhysicsWorld (engine/physics only): the Bullet worlds and one entry per collision object,
// keyed by a stable id that is also each Bullet object's user index.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Object;

struct PhysicsEntry {
    enum class Kind { STATIC, SENSOR, BODY };

    int id = 0;
    Kind kind = Kind::STATIC;
    Collider* collider = nullptr;      // STATIC and SENSOR
    RigidBody* body = nullptr;         // BODY
    std::vector<Collider*> colliders;  // BODY: the shape's colliders, compound child order
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btSphereShape> sweepShape;  // BODY: stand-in for sweeps of non-convex shapes
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for BODY
    bool inWorld = false;
    int layer = 0;               // the layer whose filter the Bullet object was given
    Vector3 lastPosition{0.0f};  // object pose last exchanged with Bullet
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 lastScale{1.0f};         // world scale the shape was built with
    Vector3 previousPosition{0.0f};  // BODY: position before the current step (sensor sweeps)
    std::vector<int> sensorsInside;  // BODY: sorted sensor ids overlapping after the last step

    Object& GetObject() const;
    Collider* ColliderAt(int childIndex) const;
};

// Broadphase pairs only between objects whose layers collide and that are not both static: without
// it a table's walls, overlapping each other and the playfield, are tested against each other
// every step.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
    explicit Impl(Scene& scene);
    ~Impl();

    Scene& scene;
    PairFilter pairFilter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Sensors live in a world of their own that is never stepped, only queried.
    btDefaultCollisionConfiguration sensorConfiguration;
    btCollisionDispatcher sensorDispatcher{&sensorConfiguration};
    btDbvtBroadphase sensorBroadphase;
    btCollisionWorld sensorWorld{&sensorDispatcher, &sensorBroadphase, &sensorConfiguration};

    std::map<int, std::unique_ptr<PhysicsEntry>> entries;  // ordered by id: every loop runs in id order
    std::vector<PhysicsEntry*> bodies;                     // the BODY entries, in id order
    std::unordered_map<const Collider*, int> colliderIds;  // STATIC and SENSOR entries
    std::unordered_map<const RigidBody*, int> bodyIds;
    std::unordered_map<const Collider*, int> memberOf;  // collider -> BODY entry id
    int nextId = 1;
    std::array<std::uint32_t, 32> layerMasks;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint64_t syncedStamp = 0;
    std::uint64_t syncedLayerStamp = 0;
    std::uint64_t steps = 0;
    // Pairs that touched lately: key (low id << 32 | high id) and the last step they touched, by key.
    struct PairState {
        std::uint64_t key;
        std::uint64_t lastStep;
    };
    static constexpr std::uint64_t SEPARATION_STEPS = 12;  // 25 ms
    std::vector<PairState> touching;

    PhysicsEntry* Find(int id) const;
    PhysicsEntry* EntryOf(const RigidBody& body) const;
    int GroupOf(const Object& object) const;
    int MaskOf(const Object& object) const;

    void Insert(PhysicsEntry& entry);
    void Extract(PhysicsEntry& entry);
    void BuildStatic(PhysicsEntry& entry);
    void BuildBody(PhysicsEntry& entry);
    void RefreshStatic(PhysicsEntry& entry);
    void RescaleStatic(PhysicsEntry& entry);
    void PlaceFromObject(PhysicsEntry& entry, bool teleport);
    void WriteBack(PhysicsEntry& entry);
    void ClampSpin();

    // Events (PhysicsWorldEvents.cpp).
    struct ContactEvent {
        int a, b, childA, childB;
        Vector3 point, normalOnB;
    };
    struct SensorEvent {
        int body, sensor;
        bool enter;
    };
    std::vector<ContactEvent> ScanContacts();
    std::vector<SensorEvent> ScanSensors();
    void Deliver(const std::vector<ContactEvent>& contacts, const std::vector<SensorEvent>& sensors);
};

/// Bullet <-> engine value conversions.
inline btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return QuaternionXYZW(q.x(), q.y(), q.z(), q.w());
}

}  // namespace engine
