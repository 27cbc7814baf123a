/*
 * Ties a collider's life to its scene's PhysicsWorld: Awake adds it, OnDestroy removes it, and
 * changes in between are passed on. The registered flag is set only between those two, so an
 * earlier or later change reaches no physics.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::~Collider() = default;

bool Collider::IsEffective() const {
    return enabled && GetObject().ActiveInHierarchy();
}

void Collider::SetEnabled(bool value) {
    if (value == enabled) {
        return;
    }
    enabled = value;
    if (registered) {
        PhysicsWorld::Of(GetScene()).ColliderChanged(*this);
    }
}

RigidBody* Collider::AttachedBody() const {
    // A sensor keeps an entry of its own even when it sits under a body.
    if (isSensor) {
        return nullptr;
    }
    // The nearest body wins, starting with the object itself.
    for (const Object* o = &GetObject(); o != nullptr; o = o->Parent()) {
        if (auto* body = o->GetComponentOptional<RigidBody>()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::Awake() {
    registered = true;
    PhysicsWorld::Of(GetScene()).AddCollider(*this);
}

void Collider::OnDestroy() {
    if (registered) {
        registered = false;
        PhysicsWorld::Of(GetScene()).RemoveCollider(*this);
    }
}

void Collider::OnActiveChanged(bool) {
    if (registered) {
        PhysicsWorld::Of(GetScene()).ColliderChanged(*this);
    }
}

}  // namespace engine
