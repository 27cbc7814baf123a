/*
 * Keeps a Bullet world in step with the scene and answers in engine terms. Each static collider,
 * sensor or rigid body has one PhysicsEntry, whose id is also the Bullet object's user index, so a
 * hit leads back to its object. Colliders that belong to a body are merged into its shape. Step
 * pushes changed transforms into Bullet, steps it, writes moved bodies back, then scans and
 * delivers contacts and sensor events. Stamps for transforms and layers let it skip the comparison
 * when nothing has changed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/MeshFilter.h"

namespace engine {
namespace {

// Bullet's solver also acts on contact points that are still apart ("speculative" contacts) and
// aims to make the bodies arrive exactly touching. At 480 steps a second that eats the bounce of
// every ball slower than ~5 units/s (it comes to rest against the wall). Only touching points
// are solved; the step rate and continuous collision keep fast balls out of the walls.
constexpr float CONTACT_PROCESSING_THRESHOLD = 0.0f;

// Bullet calls this for new contact points of objects flagged for it (our triangle meshes).
bool SmoothMeshEdges(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                     const btCollisionObjectWrapper* b, int partB, int indexB) {
    // Either side may be the mesh's triangle; the other order returns at once.
    btAdjustInternalEdgeContacts(point, b, a, partB, indexB);
    btAdjustInternalEdgeContacts(point, a, b, partA, indexA);
    return true;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Each side must accept the other: if either mask lacks the other's layer bit, the pair is
    // dropped.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    // Static, kinematic and locked bodies (a flipper: no linear motion, infinite inertia) cannot
    // answer a contact; two of them need no pair. This keeps the flippers out of the walls'
    // triangles, where they would cost most of a step.
    auto immovable = [](const btCollisionObject* object) {
        if (object->isStaticOrKinematicObject()) {
            return true;
        }
        // An object that is neither static nor a rigid body counts as movable, so its pairs are
        // kept.
        const btRigidBody* body = btRigidBody::upcast(object);
        if (body == nullptr) {
            return false;
        }
        // Each lock can come from zero inverse mass or inertia, or from a factor that is zero on
        // all axes. Both kinds of motion must be locked: a body that can still spin answers
        // contacts.
        const bool noTranslation = body->getInvMass() == 0.0f || body->getLinearFactor().isZero();
        const bool noRotation = body->getInvInertiaDiagLocal().isZero() || body->getAngularFactor().isZero();
        return noTranslation && noRotation;
    };
    return !(immovable(static_cast<const btCollisionObject*>(a->m_clientObject)) &&
             immovable(static_cast<const btCollisionObject*>(b->m_clientObject)));
}

Object& PhysicsEntry::GetObject() const {
    return kind == Kind::BODY ? body->GetObject() : collider->GetObject();
}

// BuildBody adds a compound's children in list order, so with several colliders the index picks
// one. With a single collider it is ignored, because there it may be a triangle number. An index
// of -1 or out of range falls back to the first, and a body without colliders gives null.
Collider* PhysicsEntry::ColliderAt(int childIndex) const {
    if (kind != Kind::BODY) {
        return collider;
    }
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < colliders.size() && colliders.size() > 1) {
        return colliders[static_cast<std::size_t>(childIndex)];
    }
    return colliders.empty() ? nullptr : colliders.front();
}

PhysicsWorld::Impl::Impl(Scene& sceneIn) : scene(sceneIn) {
    // All 32 bits set: at the start every layer collides with every other.
    layerMasks.fill(0xFFFFFFFFu);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // This hook is one global for the whole process, not a setting of this world. It fires for
    // objects with CF_CUSTOM_MATERIAL_CALLBACK, which BuildStatic sets on triangle meshes.
    gContactAddedCallback = SmoothMeshEdges;
    sensorWorld.getPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(ToBullet(gravity));
    // Static objects are asleep and keep their bounds until we move them (updateSingleAabb).
    world.setForceUpdateAllAabbs(false);
    // Push penetrating bodies apart through the solver's separate position pass only, so the
    // correction never shows up as extra bounce.
    world.getSolverInfo().m_splitImpulse = 1;
    // Zero sends even the shallowest overlap to the separate pass; a negative value would leave
    // overlaps shallower than it to the velocity solver.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
}

// Bullet holds bare pointers to the objects, so they leave their worlds before the entries that
// own them are destroyed.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, entry] : entries) {
        Extract(*entry);
    }
}

PhysicsEntry* PhysicsWorld::Impl::Find(int id) const {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second.get();
}

// Null when the body has not been added or was already removed.
PhysicsEntry* PhysicsWorld::Impl::EntryOf(const RigidBody& body) const {
    auto it = bodyIds.find(&body);
    return it == bodyIds.end() ? nullptr : Find(it->second);
}

// One bit per layer: layer 3 gives 8. Layer 31 comes out negative as an int, but only the bits
// count.
int PhysicsWorld::Impl::GroupOf(const Object& object) const {
    return static_cast<int>(1u << object.Layer());
}

int PhysicsWorld::Impl::MaskOf(const Object& object) const {
    return static_cast<int>(layerMasks[static_cast<std::size_t>(object.Layer())]);
}

// Safe to repeat, since inWorld guards against a double insert. Bullet reads the group and mask
// only here, so the layer is noted for SyncTransforms, which re-enters the object when it changes.
void PhysicsWorld::Impl::Insert(PhysicsEntry& entry) {
    if (entry.inWorld) {
        return;
    }
    const Object& object = entry.GetObject();
    entry.layer = object.Layer();
    switch (entry.kind) {
        case PhysicsEntry::Kind::STATIC:
            world.addCollisionObject(entry.object.get(), GroupOf(object), MaskOf(object));
            break;
        case PhysicsEntry::Kind::SENSOR:
            // Sensors live in a world of their own, so the solver of the simulated one does not
            // meet them.
            sensorWorld.addCollisionObject(entry.object.get(), GroupOf(object), MaskOf(object));
            break;
        case PhysicsEntry::Kind::BODY:
            world.addRigidBody(static_cast<btRigidBody*>(entry.object.get()), GroupOf(object),
                               MaskOf(object));
            break;
    }
    entry.inWorld = true;
}

// The mirror of Insert. Removal also drops Bullet's cached pairs and contacts for the object.
void PhysicsWorld::Impl::Extract(PhysicsEntry& entry) {
    if (!entry.inWorld) {
        return;
    }
    switch (entry.kind) {
        case PhysicsEntry::Kind::STATIC:
            world.removeCollisionObject(entry.object.get());
            break;
        case PhysicsEntry::Kind::SENSOR:
            sensorWorld.removeCollisionObject(entry.object.get());
            break;
        case PhysicsEntry::Kind::BODY:
            world.removeRigidBody(static_cast<btRigidBody*>(entry.object.get()));
            break;
    }
    entry.inWorld = false;
}

// Gives a static collider or sensor a new shape after its scale changed. One that was out of its
// world, such as a disabled collider, stays out.
void PhysicsWorld::Impl::RescaleStatic(PhysicsEntry& entry) {
    const bool wasIn = entry.inWorld;
    Extract(entry);
    entry.lastScale = entry.collider->GetTransform().LossyScale();
    // Held until the function returns, because the Bullet object points at it until
    // setCollisionShape below.
    std::unique_ptr<btCollisionShape> old = std::move(entry.shape);
    entry.shape = entry.collider->CreateShape(entry.lastScale);
    entry.object->setCollisionShape(entry.shape.get());
    PlaceFromObject(entry, true);
    if (wasIn) {
        Insert(entry);
    }
}

// Makes the Bullet object for a static collider or sensor. It is placed before it can enter a
// world, so its first bounds are already right.
void PhysicsWorld::Impl::BuildStatic(PhysicsEntry& entry) {
    Collider& collider = *entry.collider;
    entry.lastScale = collider.GetTransform().LossyScale();
    entry.shape = collider.CreateShape(entry.lastScale);
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setUserIndex(entry.id);
    entry.object->setContactProcessingThreshold(CONTACT_PROCESSING_THRESHOLD);
    entry.object->setFriction(collider.friction);
    entry.object->setRestitution(collider.restitution);
    entry.object->setRollingFriction(collider.rollingFriction);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (entry.kind == PhysicsEntry::Kind::SENSOR) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else if (entry.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        // Makes Bullet call SmoothMeshEdges for new contacts on this mesh.
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    entry.object->setCollisionFlags(flags);
    entry.object->forceActivationState(ISLAND_SLEEPING);
    PlaceFromObject(entry, true);
    RefreshStatic(entry);
}

void PhysicsWorld::Impl::RefreshStatic(PhysicsEntry& entry) {
    if (entry.collider->IsEffective()) {
        Insert(entry);
    } else {
        Extract(entry);
    }
}

// Rebuilds a body's collider list, shape and surface. The Bullet body is created on the first call
// and reused afterwards, so its pose, its velocity and the pointer in body.native survive a
// rebuild. It is taken out first and goes back in only when everything is set.
void PhysicsWorld::Impl::BuildBody(PhysicsEntry& entry) {
    RigidBody& body = *entry.body;
    Extract(entry);
    // Old memberships go first, or a collider that has left this body would still lead here.
    for (Collider* c : entry.colliders) {
        memberOf.erase(c);
    }
    entry.colliders.clear();
    for (Collider* c : body.GetObject().GetComponentsInChildren<Collider>()) {
        if (c->AttachedBody() == &body && c->IsEffective() && c->IsAwake() && !c->IsBeingDestroyed()) {
            entry.colliders.push_back(c);
        }
    }
    // Disabled and inactive colliders are recorded as well, though they are not in the shape.
    // Without that, ColliderChanged could not find the body when one of them is switched on again.
    for (Collider* c : body.GetObject().GetComponentsInChildren<Collider>()) {
        if (c->AttachedBody() == &body && !c->IsBeingDestroyed()) {
            memberOf[c] = entry.id;
        }
    }

    // Old shapes stay alive until the body points at the new one.
    std::unique_ptr<btCollisionShape> oldShape = std::move(entry.shape);
    // A compound only points at its children, so they are kept along with the old shape.
    std::vector<std::unique_ptr<btCollisionShape>> oldChildren = std::move(entry.childShapes);
    entry.childShapes.clear();
    const Transform& bodyTransform = body.GetTransform();
    entry.lastScale = bodyTransform.LossyScale();
    const Vector3 bodyPosition = bodyTransform.Position();
    // Turns world offsets into the body's frame.
    const Quaternion inverseRotation = glm::inverse(bodyTransform.Rotation());
    float radius = 0.0f;
    // A lone collider on the body's own object, with no offsets, shares the body's frame and can
    // be used without a compound around it.
    const bool direct = entry.colliders.size() == 1 &&
                        &entry.colliders[0]->GetObject() == &body.GetObject() &&
                        entry.colliders[0]->center == Vector3(0.0f) && body.centerOfMass == Vector3(0.0f);
    // Bullet moves no triangle meshes: a dynamic body gets the hull of its mesh instead.
    auto shapeOf = [&](const Collider& c, const Vector3& scale) {
        std::unique_ptr<btCollisionShape> made = c.CreateShape(scale);
        if (made->isConcave() && !body.isKinematic) {
            Log::Error("physics: a triangle mesh cannot move, using its convex hull for \"" +
                       c.GetObject().Path() + "\"");
            const MeshFilter* filter = c.GetObject().GetComponentOptional<MeshFilter>();
            // Without a MeshFilter the list is empty, and HullOf makes a one-point hull of it.
            made = ConvexHullCollider::HullOf(
                filter != nullptr ? filter->Mesh()->positions : std::vector<Vector3>{}, scale);
        }
        return made;
    };
    if (entry.colliders.empty()) {
        // Bullet needs some shape, even though a body without colliders is not inserted below.
        entry.shape = std::make_unique<btEmptyShape>();
    } else if (direct) {
        Collider& c = *entry.colliders[0];
        entry.shape = shapeOf(c, c.GetTransform().LossyScale());
        // BoundingRadius is unscaled. The length of the scale over sqrt(3) is its root mean
        // square: (2, 2, 2) gives 3.46 / 1.73 = 2.
        radius = c.BoundingRadius() * glm::length(c.GetTransform().LossyScale()) / std::sqrt(3.0f);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(entry.colliders.size()));
        for (Collider* c : entry.colliders) {
            const Transform& t = c->GetTransform();
            const Vector3 scale = t.LossyScale();
            const Vector3 centre = t.TransformPoint(c->center);
            btTransform local;
            // A Bullet body's origin is its centre of mass, so children are placed relative to
            // that. With no rotation, a body at x = 1, a collider centre at x = 3 and a
            // centerOfMass x of 0.5 give 2 - 0.5 = 1.5.
            local.setOrigin(ToBullet(inverseRotation * (centre - bodyPosition) - body.centerOfMass));
            local.setRotation(ToBullet(glm::normalize(inverseRotation * t.Rotation())));
            entry.childShapes.push_back(shapeOf(*c, scale));
            compound->addChildShape(local, entry.childShapes.back().get());
            // Distance plus own radius reaches the far side of each child: 2 away with radius 0.5
            // gives 2.5. The largest one counts.
            radius = std::max(radius, glm::length(centre - bodyPosition) +
                                          c->BoundingRadius() * glm::length(scale) / std::sqrt(3.0f));
        }
        entry.shape = std::move(compound);
    }
    body.shapeRadius = radius;
    // The floor keeps the sphere from having zero size when there are no colliders.
    entry.sweepShape = std::make_unique<btSphereShape>(std::max(radius, 1e-4f));

    auto* native = static_cast<btRigidBody*>(entry.object.get());
    if (native == nullptr) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, entry.shape.get());
        entry.object = std::make_unique<btRigidBody>(info);
        native = static_cast<btRigidBody*>(entry.object.get());
        native->setUserIndex(entry.id);
        native->setContactProcessingThreshold(CONTACT_PROCESSING_THRESHOLD);
        body.native = native;
        // Hands over the velocities held by the component until a Bullet body exists. Later
        // rebuilds skip this and keep the current motion.
        native->setLinearVelocity(ToBullet(body.pendingVelocity));
        native->setAngularVelocity(ToBullet(body.pendingAngularVelocity));
        PlaceFromObject(entry, true);
    } else {
        native->setCollisionShape(entry.shape.get());
    }
    if (!entry.colliders.empty()) {
        // A Bullet body has one surface, so the first collider's values hold for all of them.
        const Collider& surface = *entry.colliders.front();
        native->setFriction(surface.friction);
        native->setRestitution(surface.restitution);
        native->setRollingFriction(surface.rollingFriction);
    }
    body.ApplySettings();
    // Insertion comes last, with shape and settings final. A body with no effective collider, or
    // on an inactive object, stays out.
    if (!entry.colliders.empty() && body.GetObject().ActiveInHierarchy()) {
        Insert(entry);
        // The new shape may no longer rest on what held the old one, so a sleeping body is woken.
        native->activate(true);
    }
}

// Copies the object's transform into Bullet and remembers it as last seen, so the next sync
// compares against it. With teleport set, a kinematic body jumps without gaining velocity from the
// distance.
void PhysicsWorld::Impl::PlaceFromObject(PhysicsEntry& entry, bool teleport) {
    const Transform& t = entry.GetObject().GetTransform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    entry.lastPosition = position;
    entry.lastRotation = rotation;
    btTransform pose;
    pose.setRotation(ToBullet(rotation));
    if (entry.kind == PhysicsEntry::Kind::BODY) {
        // The offset turns with the body: position (0, 1, 0), 90 degrees about z and centerOfMass
        // (1, 0, 0) put the origin at (0, 2, 0).
        pose.setOrigin(ToBullet(position + rotation * entry.body->centerOfMass));
        auto* native = static_cast<btRigidBody*>(entry.object.get());
        native->setWorldTransform(pose);
        // A kinematic body's velocity comes from how far it moved since the last step.
        if (teleport || !entry.body->isKinematic) {
            native->setInterpolationWorldTransform(pose);
        }
        native->activate(true);
    } else {
        // center is in the object's frame, so it is scaled before it is rotated: an offset of 1 at
        // scale 2 lies 2 units away.
        pose.setOrigin(ToBullet(position + rotation * (t.LossyScale() * entry.collider->center)));
        entry.object->setWorldTransform(pose);
        // Bullet does not refresh the bounds of resting objects here, so a move has to do it. An
        // object outside its world gets its bounds on insertion.
        if (entry.inWorld) {
            (entry.kind == PhysicsEntry::Kind::SENSOR ? static_cast<btCollisionWorld&>(sensorWorld)
                                                      : static_cast<btCollisionWorld&>(world))
                .updateSingleAabb(entry.object.get());
        }
    }
}

void PhysicsWorld::Impl::WriteBack(PhysicsEntry& entry) {
    auto* native = static_cast<btRigidBody*>(entry.object.get());
    const btTransform& pose = native->getWorldTransform();
    const Quaternion rotation = glm::normalize(FromBullet(pose.getRotation()));
    // Undoes the offset of PlaceFromObject: Bullet tracks the centre of mass, the transform the
    // object's origin.
    const Vector3 position = FromBullet(pose.getOrigin()) - rotation * entry.body->centerOfMass;
    // The exact comparison leaves the transform of a resting body untouched.
    if (position != entry.lastPosition || rotation != entry.lastRotation) {
        entry.body->GetTransform().SetWorldPose(position, rotation);
        // Store what the transform now reports, so that rounding in the local/world round trip
        // is not mistaken for a move by code.
        entry.lastPosition = entry.body->GetTransform().Position();
        entry.lastRotation = entry.body->GetTransform().Rotation();
    }
}

// Shortens a spin that is too fast while keeping its axis: (0, 30, 40) has length 50, so a limit
// of 25 makes it (0, 15, 20). A limit of zero or less means no limit.
void PhysicsWorld::Impl::ClampSpin() {
    for (PhysicsEntry* entry : bodies) {
        if (entry->body->maxAngularVelocity <= 0.0f) {
            continue;
        }
        auto* native = static_cast<btRigidBody*>(entry->object.get());
        const btVector3 spin = native->getAngularVelocity();
        const float limit = entry->body->maxAngularVelocity;
        if (spin.length2() > limit * limit) {
            native->setAngularVelocity(spin * (limit / spin.length()));
        }
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    return scene.System<PhysicsWorld>();
}

// Bullet bodies carry their own gravity, and Bullet's setGravity passes a new value only to awake
// bodies in its world. Each body's settings are therefore applied again, whether it is asleep or
// out of the world.
void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl->gravity = gravity;
    impl->world.setGravity(ToBullet(gravity));
    for (auto& [id, entry] : impl->entries) {
        if (entry->kind == PhysicsEntry::Kind::BODY) {
            entry->body->ApplySettings();
        }
    }
}

Vector3 PhysicsWorld::Gravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    // Also keeps the shifts below within 32 bits.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return;
    }
    // Changes one direction only, so it runs twice. Separating 2 and 5 clears bit 5 (value 32) in
    // the mask of layer 2 and bit 2 (value 4) in that of layer 5.
    auto set = [&](int from, int to) {
        if (collide) {
            impl->layerMasks[static_cast<std::size_t>(from)] |= 1u << to;
        } else {
            impl->layerMasks[static_cast<std::size_t>(from)] &= ~(1u << to);
        }
    };
    set(a, b);
    set(b, a);
    // Filters are read when objects enter a world: re-enter everything.
    for (auto& [id, entry] : impl->entries) {
        if (entry->inWorld) {
            impl->Extract(*entry);
            impl->Insert(*entry);
        }
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    // SetLayerCollision keeps the masks symmetric, so one side is enough.
    return (impl->layerMasks[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl->steps;
}

// Brings Bullet up to date with the scene. Step and RayCast call it first, so moves made by code
// since the last step count.
void PhysicsWorld::SyncTransforms() {
    // Layers have their own stamp because a layer change moves nothing, yet needs the object to
    // re-enter with new filter bits.
    if (Object::LayerStamp() != impl->syncedLayerStamp) {
        for (auto& [id, entry] : impl->entries) {
            if (entry->inWorld && entry->layer != entry->GetObject().Layer()) {
                impl->Extract(*entry);
                impl->Insert(*entry);
            }
        }
        impl->syncedLayerStamp = Object::LayerStamp();
    }
    // The stamp covers all transforms: one move anywhere leads to a pass over all entries, and no
    // move costs one comparison.
    if (Transform::ChangeStamp() == impl->syncedStamp) {
        return;
    }
    for (auto& [id, entry] : impl->entries) {
        const Pose pose = entry->GetObject().GetTransform().WorldPose();
        // Scale is tested first, because a new scale needs a new shape and not just a new pose.
        if (pose.scale != entry->lastScale) {
            // Shapes carry their object's scale (widgets that grow in): build them anew.
            if (entry->kind == PhysicsEntry::Kind::BODY) {
                impl->BuildBody(*entry);
            } else {
                impl->RescaleStatic(*entry);
            }
        } else if (pose.position != entry->lastPosition || pose.rotation != entry->lastRotation) {
            // Not a teleport, so a kinematic body gets its velocity from this move.
            impl->PlaceFromObject(*entry, false);
        }
    }
    impl->syncedStamp = Transform::ChangeStamp();
}

void PhysicsWorld::Step() {
    SyncTransforms();
    // Limits spin set by code before it enters the step; the second call limits what contacts
    // added during it.
    impl->ClampSpin();
    for (PhysicsEntry* entry : impl->bodies) {
        // Notes where each body's centre of mass starts the step, before Bullet moves it.
        entry->previousPosition = FromBullet(entry->object->getWorldTransform().getOrigin());
    }
    // Zero substeps means exactly one step of this length, without interpolation.
    impl->world.stepSimulation(Time::FIXED_DELTA_TIME, 0, Time::FIXED_DELTA_TIME);
    ++impl->steps;
    impl->ClampSpin();
    for (PhysicsEntry* entry : impl->bodies) {
        // A kinematic body follows its transform, not the other way round.
        if (entry->inWorld && !entry->body->isKinematic) {
            impl->WriteBack(*entry);
        }
    }
    // The write-backs are the world's own changes. Taking the stamp as seen keeps the next sync
    // from treating them as moves by code.
    impl->syncedStamp = Transform::ChangeStamp();
    // Both scans finish before anything is delivered, so handlers do not run in the middle of one.
    const auto contacts = impl->ScanContacts();
    const auto sensors = impl->ScanSensors();
    impl->Deliver(contacts, sensors);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (RigidBody* body = collider.AttachedBody()) {
        // Colliders awake before bodies, so the body may have no entry yet. Nothing is lost:
        // AddBody builds it later and collects its colliders then.
        if (PhysicsEntry* entry = impl->EntryOf(*body)) {
            impl->BuildBody(*entry);
        }
        return;
    }
    auto entry = std::make_unique<PhysicsEntry>();
    entry->id = impl->nextId++;
    entry->kind = collider.isSensor ? PhysicsEntry::Kind::SENSOR : PhysicsEntry::Kind::STATIC;
    entry->collider = &collider;
    // The entry lives on the heap, so this reference stays valid when its owner moves into the
    // map.
    PhysicsEntry& added = *entry;
    impl->entries[added.id] = std::move(entry);
    impl->colliderIds[&collider] = added.id;
    impl->BuildStatic(added);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Asks the recorded membership instead of the hierarchy, so the body whose shape holds the
    // collider is the one rebuilt.
    auto member = impl->memberOf.find(&collider);
    if (member != impl->memberOf.end()) {
        const int bodyId = member->second;
        impl->memberOf.erase(member);
        if (PhysicsEntry* entry = impl->Find(bodyId)) {
            std::erase(entry->colliders, &collider);
            impl->BuildBody(*entry);
        }
        return;
    }
    auto it = impl->colliderIds.find(&collider);
    if (it == impl->colliderIds.end()) {
        return;
    }
    const int id = it->second;
    impl->colliderIds.erase(it);
    if (PhysicsEntry* entry = impl->Find(id)) {
        // Bullet must let go of the object before erase destroys it.
        impl->Extract(*entry);
        impl->entries.erase(id);
    }
    // A body must not go on counting as inside a sensor that is gone.
    for (auto& [bodyId, entry] : impl->entries) {
        std::erase(entry->sensorsInside, id);
    }
}

// A member collider changes its body's combined shape, so the body is rebuilt. A static collider
// or sensor just enters or leaves its world.
void PhysicsWorld::ColliderChanged(Collider& collider) {
    auto member = impl->memberOf.find(&collider);
    if (member != impl->memberOf.end()) {
        if (PhysicsEntry* entry = impl->Find(member->second)) {
            impl->BuildBody(*entry);
        }
        return;
    }
    auto it = impl->colliderIds.find(&collider);
    if (it != impl->colliderIds.end()) {
        if (PhysicsEntry* entry = impl->Find(it->second)) {
            impl->RefreshStatic(*entry);
        }
    }
}

void PhysicsWorld::AddBody(RigidBody& body) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->id = impl->nextId++;
    entry->kind = PhysicsEntry::Kind::BODY;
    entry->body = &body;
    PhysicsEntry& added = *entry;
    impl->entries[added.id] = std::move(entry);
    impl->bodyIds[&body] = added.id;
    // These plain pointers serve the loops over bodies in Step; RemoveBody drops them before the
    // entry dies.
    impl->bodies.push_back(&added);  // ids only grow: the list stays in id order
    impl->BuildBody(added);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    auto it = impl->bodyIds.find(&body);
    if (it == impl->bodyIds.end()) {
        return;
    }
    const int id = it->second;
    impl->bodyIds.erase(it);
    if (PhysicsEntry* entry = impl->Find(id)) {
        impl->Extract(*entry);
        for (Collider* c : body.GetObject().GetComponentsInChildren<Collider>()) {
            impl->memberOf.erase(c);
        }
        // The Bullet body dies with the entry below, so the component's pointer is cleared first.
        body.native = nullptr;
        std::erase(impl->bodies, entry);
        impl->entries.erase(id);
    }
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    if (PhysicsEntry* entry = impl->EntryOf(body)) {
        impl->BuildBody(*entry);
    }
}

// Takes the body out and in again, so Bullet reads what it only looks at on insertion. A body
// outside the world needs nothing, as its next Insert reads the current state.
void PhysicsWorld::Reinsert(RigidBody& body) {
    PhysicsEntry* entry = impl->EntryOf(body);
    if (entry != nullptr && entry->inWorld) {
        impl->Extract(*entry);
        impl->Insert(*entry);
    }
}

// Records a pose the body's transform already has, so the next sync does not take it for a new
// move. It does not touch the Bullet body.
void PhysicsWorld::BodyMoved(RigidBody& body) {
    PhysicsEntry* entry = impl->EntryOf(body);
    if (entry == nullptr) {
        return;
    }
    // Exactly one change since the last sync must be this move, so the world still counts as
    // synced. From 41, a stamp of 42 is taken over; at 44 other transforms have changed too, and
    // 41 stays so that the next sync looks at them.
    const bool wasSynced = impl->syncedStamp + 1 == Transform::ChangeStamp();
    entry->lastPosition = body.GetTransform().Position();
    entry->lastRotation = body.GetTransform().Rotation();
    if (wasSynced) {
        impl->syncedStamp = Transform::ChangeStamp();
    }
}

}  // namespace engine

namespace engine {
namespace {

// Nearest hit on the layers of a mask; keeps which child of a compound was hit.
struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    LayerRayCallback(std::uint32_t maskIn) : mask(maskIn) {}
    // Only the object's layer bit counts; its own mask has no say in what a ray can hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    }
    // Bullet offers only hits nearer than m_closestHitFraction, so the last one stored is the
    // nearest. The returned fraction shortens the rest of the search.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The child's index for a compound of simple shapes, a triangle's for a lone mesh, and -1
        // when the shape has no parts. ColliderAt sorts these out.
        child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
    std::uint32_t mask;
    btVector3 normal{0, 0, 0};
    int child = -1;
};

}  // namespace

// Tests the simulated world only, so sensors are not hit. hit is written only when the result is
// true.
bool PhysicsWorld::RayCast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit) {
    const float length = glm::length(direction);
    // A zero direction could not be normalized below.
    if (length <= 0.0f || maxDistance <= 0.0f) {
        return false;
    }
    SyncTransforms();
    const Vector3 end = origin + direction / length * maxDistance;
    LayerRayCallback callback(layerMask);
    impl->world.rayTest(ToBullet(origin), ToBullet(end), callback);
    if (!callback.hasHit()) {
        return false;
    }
    // The user index is the entry's id, which leads from Bullet's object back to the engine's.
    PhysicsEntry* entry = impl->Find(callback.m_collisionObject->getUserIndex());
    if (entry == nullptr) {
        return false;
    }
    hit.object = &entry->GetObject();
    hit.collider = entry->ColliderAt(callback.child);
    hit.body = entry->body;
    // The fraction runs along the whole ray: 0.25 of a maxDistance of 8 is 2 units.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = origin + direction / length * hit.distance;
    hit.normal = glm::normalize(FromBullet(callback.normal));
    return true;
}

}  // namespace engine
