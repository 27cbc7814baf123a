#include "table/Bumper.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "table/ElementParts.h"

void Bumper::Awake() {
    body = GetObject().GetComponent<engine::RigidBody>();
    bumperSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "bumperSpeaker");
    const engine::Object* axis = GetObject().Parent();
    minWorldPosition = axis != nullptr ? axis->GetTransform().Position() : GetTransform().Position();
}

void Bumper::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Bumper::ManagedFixedUpdate() {}

void Bumper::Pause() {
    if (paused) {
        return;
    }
    if (body != nullptr) {
        pausedVelocity = body->Velocity();
        body->SetKinematic(true);
    }
    paused = true;
}

void Bumper::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        body->SetKinematic(false);
        body->SetVelocity(pausedVelocity);
        body->WakeUp();
    }
    paused = false;
}
