// PhysicsWorld: finding collision begins and sensor crossings after a step, and delivering them.

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Builds the same key for a pair in either order: ids 7 and 3 both ways give 3 in the upper 32
// bits and 7 in the lower. Sorting by key therefore sorts by smaller id, then larger. Ids must not
// be negative, or the widening cast would fill the upper half with ones.
std::uint64_t PairKey(int a, int b) {
    const auto low = static_cast<std::uint64_t>(std::min(a, b));
    const auto high = static_cast<std::uint64_t>(std::max(a, b));
    return low << 32 | high;
}

// Sensor ids a body overlaps now.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(int selfIn) : self(selfIn) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points whose surfaces are still a little apart; a positive
        // distance is not an overlap, exact touching is.
        if (point.getDistance() <= 0.0f) {
            const int idA = a->getCollisionObject()->getUserIndex();
            // The tested body may come as either side of the pair, so the sensor is the side that
            // isn't self. One sensor can be pushed several times, once per contact point.
            found.push_back(idA != self ? idA : b->getCollisionObject()->getUserIndex());
        }
        return 0.0f;
    }
    int self;
    std::vector<int> found;
};

// Every sensor a body's sweep from its previous position touches, not only the nearest.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        found.push_back(result.m_hitCollisionObject->getUserIndex());
        // The base class starts this fraction at 1 and nothing here lowers it, so a near hit
        // doesn't make Bullet discard sensors farther along the path.
        return m_closestHitFraction;
    }
    std::vector<int> found;
};

void SortUnique(std::vector<int>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// Needs ascending input, which SortUnique provides.
bool Contains(const std::vector<int>& sorted, int id) {
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// Only BODY entries hold a btRigidBody, so the kind check guards the cast; other kinds count as
// standing still.
Vector3 VelocityOf(const PhysicsEntry& entry) {
    if (entry.kind != PhysicsEntry::Kind::BODY) {
        return Vector3(0.0f);
    }
    return FromBullet(static_cast<const btRigidBody*>(entry.object.get())->getLinearVelocity());
}

}  // namespace

// Gathers this step's touching pairs, compares them with the pairs remembered in touching, and
// returns only those that begin. It also rewrites touching, so a second scan in the same step
// would find no begins.
std::vector<PhysicsWorld::Impl::ContactEvent> PhysicsWorld::Impl::ScanContacts() {
    struct Touch {
        std::uint64_t key;
        ContactEvent event;
    };
    std::vector<Touch> touches;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two bounding boxes are near each other, even with no
        // contact, and then there is no point 0 to read.
        if (manifold->getNumContacts() == 0) {
            continue;
        }
        const int a = manifold->getBody0()->getUserIndex();
        const int b = manifold->getBody1()->getUserIndex();
        if (Find(a) == nullptr || Find(b) == nullptr) {
            continue;
        }
        // The first point stands for the whole contact. Its two indices are kept as child indices,
        // from which Deliver finds the collider on each side.
        const btManifoldPoint& point = manifold->getContactPoint(0);
        ContactEvent event{a,
                           b,
                           point.m_index0,
                           point.m_index1,
                           FromBullet(point.getPositionWorldOnB()),
                           FromBullet(point.m_normalWorldOnB)};
        // One order for every pair, whatever order Bullet keeps its manifolds in.
        if (a > b) {
            // Swapping the sides swaps the child indices and flips the normal, which must keep
            // pointing from b towards a: ids 9 and 4 with an upward normal become 4 and 9 with a
            // downward one. The point itself stays.
            event = ContactEvent{b, a, point.m_index1, point.m_index0, event.point, -event.normalOnB};
        }
        touches.push_back({PairKey(a, b), event});
    }
    // Stable, so several manifolds of one pair keep their relative order and the first one
    // supplies the event.
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& x, const Touch& y) { return x.key < y.key; });

    // A pair begins when it touches after being apart for more than SEPARATION_STEPS steps. A ball
    // rolling over the seams of a triangle mesh hops a millimetre now and then and Bullet empties
    // its manifold meanwhile; no real hit leaves and comes back within 25 ms.
    auto previous = [this](std::uint64_t key) -> const PairState* {
        auto it = std::lower_bound(touching.begin(), touching.end(), key,
                                   [](const PairState& state, std::uint64_t k) { return state.key < k; });
        return it != touching.end() && it->key == key ? &*it : nullptr;
    };
    std::vector<ContactEvent> begins;
    std::vector<PairState> now;
    for (const Touch& touch : touches) {
        if (!now.empty() && now.back().key == touch.key) {
            continue;  // a second manifold of the same pair (compound shapes)
        }
        const PairState* before = previous(touch.key);
        if (before == nullptr || steps - before->lastStep > SEPARATION_STEPS) {
            begins.push_back(touch.event);
        }
        // Stamped whether or not the contact is new, so the gap is measured from the latest touch.
        now.push_back({touch.key, steps});
    }
    for (const PairState& state : touching) {
        // Undoes PairKey: the upper half is the smaller id. A pair with a side that no longer has
        // an entry is forgotten.
        const PhysicsEntry* low = Find(static_cast<int>(state.key >> 32));
        const PhysicsEntry* high = Find(static_cast<int>(state.key & 0xFFFFFFFFu));
        if (low == nullptr || high == nullptr ||
            std::binary_search(now.begin(), now.end(), state,
                               [](const PairState& x, const PairState& y) { return x.key < y.key; })) {
            continue;
        }
        // Restamping with the current step keeps the gap from growing during the absence, however
        // long, so the return is not taken for a new hit.
        if (!low->inWorld || !high->inWorld) {
            // A side out of the world for now (collider off while paused): the contact is frozen,
            // so that it goes on when that side returns.
            now.push_back({state.key, steps});
        } else if (steps - state.lastStep <= SEPARATION_STEPS) {
            // Keeps the old stamp, so the gap goes on growing: last touched at step 100, it is 3
            // at step 103. Once it exceeds SEPARATION_STEPS the pair is dropped and its next touch
            // is a begin.
            now.push_back(state);
        }
    }
    // The carried-over pairs were appended behind the fresh ones; the lookup by key in the next
    // scan needs ascending order.
    std::sort(now.begin(), now.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });
    touching = std::move(now);
    return begins;
}

// Compares the sensors each body overlaps now with those stored in its sensorsInside by the
// previous scan, and adds a sweep for those passed in between. Events come out body by body, in
// ascending sensor id within each.
std::vector<PhysicsWorld::Impl::SensorEvent> PhysicsWorld::Impl::ScanSensors() {
    std::vector<SensorEvent> events;
    if (sensorWorld.getNumCollisionObjects() == 0) {
        return events;
    }
    for (PhysicsEntry* entry : bodies) {
        const int id = entry->id;
        if (!entry->body->detectsSensors || !entry->inWorld) {
            continue;  // a body out of the world keeps its overlaps frozen until it returns
        }
        auto* native = static_cast<btRigidBody*>(entry->object.get());
        const Object& object = entry->GetObject();

        OverlapCallback overlap(id);
        // Bullet filters these queries by the callback's group and mask, so both must be set
        // before the call for the layer rules to apply.
        overlap.m_collisionFilterGroup = GroupOf(object);
        overlap.m_collisionFilterMask = MaskOf(object);
        sensorWorld.contactTest(native, overlap);
        std::vector<int> inside = std::move(overlap.found);
        SortUnique(inside);

        std::vector<int> crossed;
        const btTransform& pose = native->getWorldTransform();
        const btVector3 from = ToBullet(entry->previousPosition);
        // A squared length, so the limit is a move of 1e-6 units. A body at rest skips the sweep
        // and crossed stays empty.
        if ((pose.getOrigin() - from).length2() > 1e-12f) {
            // Bullet can sweep only convex shapes; a body with any other shape uses its separate
            // sweepShape.
            const btConvexShape* cast = entry->shape->isConvex()
                                            ? static_cast<const btConvexShape*>(entry->shape.get())
                                            : entry->sweepShape.get();
            SweepCallback sweep;
            sweep.m_collisionFilterGroup = GroupOf(object);
            sweep.m_collisionFilterMask = MaskOf(object);
            // Start and end share the current rotation, so the sweep is a straight slide; turning
            // during the step is not covered.
            sensorWorld.convexSweepTest(cast, btTransform(pose.getRotation(), from), pose, sweep);
            crossed = std::move(sweep.found);
            SortUnique(crossed);
        }

        // The union of before, now and crossed, so that each sensor is judged once. With
        // sensorsInside {2, 5}, inside {5, 8} and crossed {5, 8, 9}: 2 leaves, 5 stays silent, 8
        // enters, 9 enters and leaves.
        std::vector<int> candidates = entry->sensorsInside;
        candidates.insert(candidates.end(), inside.begin(), inside.end());
        candidates.insert(candidates.end(), crossed.begin(), crossed.end());
        SortUnique(candidates);
        for (int sensor : candidates) {
            const bool was = Contains(entry->sensorsInside, sensor);
            const bool is = Contains(inside, sensor);
            if (!was && is) {
                events.push_back({id, sensor, true});
            } else if (was && !is) {
                events.push_back({id, sensor, false});
            } else if (!was && !is && Contains(crossed, sensor)) {
                // Passed clean through within one step: it still went in and out.
                events.push_back({id, sensor, true});
                events.push_back({id, sensor, false});
            }
        }
        // Replaced only after the comparison, as the baseline for the next scan.
        entry->sensorsInside = std::move(inside);
    }
    return events;
}

// Delivers all contacts first, then sensor events. Hooks may remove objects, so events carry ids,
// and entries are looked up anew for each side.
void PhysicsWorld::Impl::Deliver(const std::vector<ContactEvent>& contacts,
                                 const std::vector<SensorEvent>& sensors) {
    // Calls hook on every component of the entry's object; stops if a callback removed the entry.
    auto each = [this](int id, const auto& hook) {
        // Walks by index and fetches entry and list again each round, since a hook may change the
        // component list and invalidate iterators.
        for (std::size_t i = 0;; ++i) {
            PhysicsEntry* entry = Find(id);
            if (entry == nullptr) {
                return;
            }
            const auto& components = entry->GetObject().Components();
            if (i >= components.size()) {
                return;
            }
            Component* component = components[i].get();
            if (!component->IsBeingDestroyed()) {
                hook(*component);
            }
        }
    };
    // A body's collider on a child object: that object hears too (while the collider lives).
    auto childToo = [this](int id, const Collider* collider, const auto& hook) {
        for (std::size_t i = 0;; ++i) {
            PhysicsEntry* entry = Find(id);
            // The collider may have been destroyed by an earlier hook, so its pointer is looked up
            // in memberOf before it is dereferenced. If it sits on the body's own object, each has
            // already called those components.
            if (entry == nullptr || collider == nullptr || entry->kind != PhysicsEntry::Kind::BODY ||
                memberOf.count(collider) == 0 || &collider->GetObject() == &entry->GetObject()) {
                return;
            }
            const auto& components = collider->GetObject().Components();
            if (i >= components.size()) {
                return;
            }
            Component* component = components[i].get();
            if (!component->IsBeingDestroyed()) {
                hook(*component);
            }
        }
    };
    for (const ContactEvent& contact : contacts) {
        for (int side = 0; side < 2; ++side) {
            // Side 0 sees the contact from a, side 1 from b. If side 0's hooks removed either
            // entry, the other side is not told.
            PhysicsEntry* self = Find(side == 0 ? contact.a : contact.b);
            PhysicsEntry* other = Find(side == 0 ? contact.b : contact.a);
            if (self == nullptr || other == nullptr) {
                break;
            }
            Collision collision;
            collision.other = &other->GetObject();
            collision.otherCollider = other->ColliderAt(side == 0 ? contact.childB : contact.childA);
            collision.otherBody = other->body;
            collision.collider = self->ColliderAt(side == 0 ? contact.childA : contact.childB);
            collision.body = self->body;
            collision.point = contact.point;
            // Bullet's normal points from b towards a.
            collision.normal = side == 0 ? -contact.normalOnB : contact.normalOnB;
            // The other's motion as seen from self: self at (2, 0, 0) and other at (-1, 0, 0) give
            // (-3, 0, 0). Velocities are read at delivery, so they are those after the step, not
            // those before the impact.
            collision.relativeVelocity = VelocityOf(*other) - VelocityOf(*self);
            const auto hook = [&](Component& c) { c.OnCollisionBegin(collision); };
            each(self->id, hook);
            childToo(self->id, collision.collider, hook);
        }
    }
    for (const SensorEvent& event : sensors) {
        for (int side = 0; side < 2; ++side) {
            PhysicsEntry* sensor = Find(event.sensor);
            PhysicsEntry* body = Find(event.body);
            // The hooks take a collider by reference, so a body without one gets no event.
            if (sensor == nullptr || body == nullptr || body->colliders.empty()) {
                break;
            }
            Collider* sensorCollider = sensor->collider;
            // The body is represented by its first collider, whichever of its colliders met the
            // sensor.
            Collider* bodyCollider = body->colliders.front();
            const auto hook = [&](Component& c) {
                if (event.enter) {
                    c.OnSensorEnter(*sensorCollider, *bodyCollider);
                } else {
                    c.OnSensorLeave(*sensorCollider, *bodyCollider);
                }
            };
            // The sensor's object hears first, then the body's.
            each(side == 0 ? event.sensor : event.body, hook);
            if (side == 1) {
                childToo(event.body, bodyCollider, hook);
            }
        }
    }
}

}  // namespace engine
