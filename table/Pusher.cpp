#include "table/Pusher.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "table/ElementParts.h"

void Pusher::Awake() {
    body = GetObject().GetComponent<engine::RigidBody>();
    pushSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "pushSpeaker");
    const engine::Object* axis = GetObject().Parent();
    const engine::Transform& frame = axis != nullptr ? axis->GetTransform() : GetTransform();
    minWorldPosition = frame.TransformPoint(engine::Vector3(0.0f, 0.0f, PULL_DEPTH));
    maxWorldPosition = frame.TransformPoint(engine::Vector3(0.0f));
}

void Pusher::Start() {
    touch = false;
    lastTouch = false;
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Pusher::ManagedFixedUpdate() {}

void Pusher::OnCollisionBegin(const engine::Collision&) {
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithPusher();
    }
}

void Pusher::Pause() {
    if (paused) {
        return;
    }
    if (body != nullptr) {
        pausedVelocity = body->Velocity();
        body->SetContinuousCollision(false);
        body->SetKinematic(true);
    }
    paused = true;
}

void Pusher::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        body->SetKinematic(false);
        body->SetContinuousCollision(true);
        body->SetVelocity(pausedVelocity);
        body->WakeUp();
    }
    paused = false;
}
