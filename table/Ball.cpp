#include "table/Ball.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

void Ball::Awake() {
    startPosition = GetTransform().Position();
    body = GetObject().GetComponent<engine::RigidBody>();
    if (body != nullptr) {
        body->SetSleepThreshold(0.0f);
    }
    bodyCollider = GetObject().GetComponent<engine::Collider>();
    albedoColor = {1.0f, 1.0f, 1.0f, 1.0f};
    glowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    sqrMaxVelocity = 324.0f;
}

void Ball::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Ball::ManagedFixedUpdate() {}

void Ball::UpdateEngine() {}

// Discrete detection before the body turns kinematic; continuous again only once it is dynamic.
void Ball::Pause() {
    if (paused) {
        return;
    }
    if (body != nullptr) {
        pausedVelocity = body->Velocity();
        pausedAngularVelocity = body->AngularVelocity();
        body->SetContinuousCollision(false);
        body->SetKinematic(true);
        if (bodyCollider != nullptr) {
            bodyCollider->SetEnabled(false);
        }
    }
    paused = true;
}

void Ball::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        if (bodyCollider != nullptr) {
            bodyCollider->SetEnabled(true);
        }
        body->SetKinematic(false);
        body->SetContinuousCollision(true);
        body->SetVelocity(pausedVelocity);
        body->SetAngularVelocity(pausedAngularVelocity);
        body->WakeUp();
    }
    paused = false;
}
