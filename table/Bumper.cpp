/*
 * Runs each slingshot kick as a small state machine. OnCollisionBegin sets state 1, and from there
 * each physics step drives the body outwards, then back, and finally pins it where Awake recorded
 * the rest position. The saved record carries state, position and paused velocity.
 */
#include "table/Bumper.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "game/PlayStats.h"
#include "persistence/SaveArchive.h"
#include "table/AxisTravel.h"
#include "table/BodyPause.h"
#include "table/ElementParts.h"

namespace {
constexpr float FAR = 1e30f;         // no limit on that side, units
constexpr float KICK_SPREAD = 0.5f;  // the kick's random extra, share of force
}  // namespace

void Bumper::Awake() {
    body = GetObject().GetComponentOptional<engine::RigidBody>();
    bumperSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "bumperSpeaker");
    const engine::Object* axis = GetObject().Parent();
    // A test for a name that starts with "right"; every other name counts as the left slingshot.
    statsKey = GetObject().Name().rfind("right", 0) == 0 ? "slingshot:right" : "slingshot:left";
    minWorldPosition = axis != nullptr ? axis->GetTransform().Position() : GetTransform().Position();
}

void Bumper::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

const engine::Transform& Bumper::Axis() const {
    const engine::Object* axis = GetObject().Parent();
    return axis != nullptr ? axis->GetTransform() : GetTransform();
}

void Bumper::OnCollisionBegin(const engine::Collision& collision) {
    if (ElementParts::IsBall(collision)) {
        PlayStats::Get().Hit(statsKey);
    }
    // The sound plays from rest only. A hit during the travel restarts the kick silently.
    if (state == 0) {
        ElementParts::Play(bumperSpeaker);
    }
    state = 1;
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithBumper();
    }
}

// Out to KICK_DEPTH with a slightly random speed, back at a steady acceleration, then pinned at rest.
void Bumper::ManagedFixedUpdate() {
    const float h = engine::Time::FixedDeltaTime();
    switch (state) {
        case 1: {
            // Drawn anew in every step of the outward travel, not once per kick. With force 10 the
            // extra lies between 0 and 5, so at a step of 0.02 s the change is 0.2 to 0.3 units/s.
            const float r = ElementParts::Uniform(0.0f, KICK_SPREAD * force);
            if (AxisTravel::Drive(*body, Axis(), (force + r) * h, -FAR, KICK_DEPTH)) {
                state = 2;
            }
            break;
        }
        case 2:
            if (AxisTravel::Drive(*body, Axis(), -force * h, 0.0f, FAR)) {
                state = 0;
            }
            break;
        // Set again in every step at rest, so a push from the ball cannot shift the kicker.
        default:
            body->SetPosition(minWorldPosition);
            body->SetVelocity(engine::Vector3(0.0f));
            break;
    }
}

void Bumper::Reset() {
    body->SetPosition(minWorldPosition);
    body->SetVelocity(engine::Vector3(0.0f));
    state = 0;
}

void Bumper::SaveRecord(SaveArchive& a) {
    a.Value(state);
    engine::Vector3 position = body->Position();
    a.Value(position);
    a.Value(pausedVelocity);
    if (a.Loading()) {
        body->SetPosition(position);
    }
}

void Bumper::Pause() {
    // A second Pause would capture the motion of a body already held and overwrite the real
    // velocity.
    if (paused) {
        return;
    }
    if (body != nullptr) {
        FreezeBody(*body, {&pausedVelocity, nullptr}, false);
    }
    paused = true;
}

void Bumper::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        ReleaseBody(*body, {&pausedVelocity, nullptr}, false);
    }
    paused = false;
}
