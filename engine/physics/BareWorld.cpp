/*
 * Copies the bodies and static objects that are in the source's Bullet world into a second Bullet
 * world and steps that one alone. The constructor does all the copying, so later changes in the
 * source do not arrive here. The velocity calls find a copy by its RigidBody pointer; a body that
 * was not in the world at construction reads as zero and ignores writes.
 */
#include "engine/physics/BareWorld.h"

#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Order matters: the world is handed pointers to the four members above it, so they must be built
// before it and destroyed after it.
struct BareWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::map<const RigidBody*, btRigidBody*> bodies;

    // The objects are declared after the world and would be destroyed first, leaving it with
    // dangling pointers. Taking them out here, while both sides still exist, prevents that.
    ~Impl() {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            world.removeCollisionObject(it->get());
        }
    }
};

BareWorld::BareWorld(PhysicsWorld& source) : impl(std::make_unique<Impl>()) {
    PhysicsWorld::Impl& from = *source.impl;
    impl->world.setGravity(from.world.getGravity());
    impl->world.getSolverInfo() = from.world.getSolverInfo();
    // The filter is borrowed from the source, like the shapes, so both worlds accept the same
    // pairs.
    impl->world.getPairCache()->setOverlapFilterCallback(&from.pairFilter);
    impl->world.setForceUpdateAllAabbs(false);
    for (auto& [id, entry] : from.entries) {
        // Sensors sit in a separate world in the source and have no contact response, so they add
        // nothing to a plain step.
        if (!entry->inWorld || entry->kind == PhysicsEntry::Kind::SENSOR) {
            continue;
        }
        btCollisionObject* original = entry->object.get();
        const btBroadphaseProxy* proxy = original->getBroadphaseHandle();
        // Without a broadphase handle the copy gets group 1 and a mask with all bits set.
        const int group = proxy != nullptr ? proxy->m_collisionFilterGroup : 1;
        const int mask = proxy != nullptr ? proxy->m_collisionFilterMask : -1;
        if (entry->kind == PhysicsEntry::Kind::BODY) {
            auto* body = static_cast<btRigidBody*>(original);
            // Bullet stores the inverse: 0.5 becomes mass 2, while 0 (immovable) stays 0 instead
            // of dividing by zero.
            const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
            // With no motion state Bullet starts the body at m_startWorldTransform, set below.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->getCollisionShape(),
                                                          body->getLocalInertia());
            info.m_startWorldTransform = body->getWorldTransform();
            info.m_friction = body->getFriction();
            info.m_restitution = body->getRestitution();
            info.m_rollingFriction = body->getRollingFriction();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setCollisionFlags(body->getCollisionFlags());
            copy->setFlags(body->getFlags());
            copy->setLinearFactor(body->getLinearFactor());
            copy->setAngularFactor(body->getAngularFactor());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            copy->setCcdMotionThreshold(body->getCcdMotionThreshold());
            copy->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
            copy->forceActivationState(body->getActivationState());
            copy->setUserIndex(original->getUserIndex());
            impl->world.addRigidBody(copy.get(), group, mask);
            // Must follow addRigidBody, which can overwrite a body's gravity with the world's.
            copy->setGravity(body->getGravity());
            impl->bodies[entry->body] = copy.get();
            impl->objects.push_back(std::move(copy));
        } else {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(original->getCollisionShape());
            copy->setWorldTransform(original->getWorldTransform());
            copy->setFriction(original->getFriction());
            copy->setRestitution(original->getRestitution());
            copy->setRollingFriction(original->getRollingFriction());
            copy->setCollisionFlags(original->getCollisionFlags());
            copy->setUserIndex(original->getUserIndex());
            impl->world.addCollisionObject(copy.get(), group, mask);
            impl->objects.push_back(std::move(copy));
        }
    }
}

BareWorld::~BareWorld() = default;

void BareWorld::Step() {
    // Zero substeps makes Bullet take exactly one step of the given length, with no time
    // accumulator and no interpolation.
    impl->world.stepSimulation(Time::FIXED_DELTA_TIME, 0, Time::FIXED_DELTA_TIME);
}

Vector3 BareWorld::Velocity(const RigidBody& body) const {
    auto it = impl->bodies.find(&body);
    return it != impl->bodies.end() ? FromBullet(it->second->getLinearVelocity()) : Vector3(0.0f);
}

void BareWorld::SetVelocity(const RigidBody& body, const Vector3& velocity) {
    if (auto it = impl->bodies.find(&body); it != impl->bodies.end()) {
        it->second->setLinearVelocity(ToBullet(velocity));
        // A sleeping body would not move on its new velocity, so it is woken.
        it->second->activate(true);
    }
}

void BareWorld::AddAngularVelocityChange(const RigidBody& body, const Vector3& change) {
    if (auto it = impl->bodies.find(&body); it != impl->bodies.end()) {
        it->second->setAngularVelocity(it->second->getAngularVelocity() + ToBullet(change));
    }
}

}  // namespace engine
