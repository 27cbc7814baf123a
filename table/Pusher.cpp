/*
 * Drives a plunger body between two world points on its parent's axis, one step at a time. A
 * change of touch stops the body and starts a travel; ManagedFixedUpdate then feeds
 * AxisTravel::Drive a velocity change per step until it returns true, and afterwards pins the body
 * at the end that touch selects. Awake must run first, since it finds the body and fixes both end
 * points. Pause and Resume accept a missing body; stepping, Travel, Reset and SaveRecord need one.
 */
#include "table/Pusher.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "game/PlayStats.h"
#include "persistence/SaveArchive.h"
#include "table/AxisTravel.h"
#include "table/BodyPause.h"
#include "table/ElementParts.h"

void Pusher::Awake() {
    body = GetObject().GetComponentOptional<engine::RigidBody>();
    pushSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "pushSpeaker");
    const engine::Object* axis = GetObject().Parent();
    const engine::Transform& frame = axis != nullptr ? axis->GetTransform() : GetTransform();
    // Both ends are turned into world points once, so the axis object must keep its place
    // afterwards. Without a parent, the plunger's own transform at this moment serves as the
    // frame.
    minWorldPosition = frame.TransformPoint(engine::Vector3(0.0f, 0.0f, PULL_DEPTH));
    maxWorldPosition = frame.TransformPoint(engine::Vector3(0.0f));
}

void Pusher::Start() {
    // Equal flags mean the first physics step sees no change of touch and simply holds the plunger
    // at rest.
    touch = false;
    lastTouch = false;
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

const engine::Transform& Pusher::Axis() const {
    const engine::Object* axis = GetObject().Parent();
    return axis != nullptr ? axis->GetTransform() : GetTransform();
}

float Pusher::Travel() const {
    return AxisTravel::Depth(*body, Axis());
}

namespace {
constexpr float FAR = 1e30f;  // no limit on that side, units
}  // namespace

// Pulled back while held and shot forward on release, by velocity changes; the ball is launched by
// the plunger body hitting it on its way forward.
void Pusher::ManagedFixedUpdate() {
    // Dropping the old velocity here lets a release in mid-pull start forward from standstill
    // instead of first working off the backward speed.
    if (touch != lastTouch) {
        lastTouch = touch;
        body->SetVelocity(engine::Vector3(0.0f));
        addForce = true;
    }
    const float h = engine::Time::FixedDeltaTime();
    // Set anew on each idle step, so a ball's push cannot shift the waiting plunger.
    if (!addForce) {
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetPosition(touch ? minWorldPosition : maxWorldPosition);
        return;
    }
    if (touch) {
        // The pull is negative because the pulled end lies at -0.73 on local z: with stretchForce
        // 1 and a step of 0.02 s, each step changes the velocity by -0.02 units/s.
        if (AxisTravel::Drive(*body, Axis(), -stretchForce * h, PULL_DEPTH, FAR)) {
            addForce = false;
        }
    } else if (AxisTravel::Drive(*body, Axis(), pushForce * h, -FAR, 0.0f)) {
        // Sounds once per shot, at its forward end, because clearing addForce keeps later steps
        // out of this branch.
        ElementParts::Play(pushSpeaker);
        addForce = false;
    }
}

void Pusher::Reset() {
    // Leaves touch and addForce as they are, so the next physics step carries on from them.
    body->SetPosition(maxWorldPosition);
    body->SetVelocity(engine::Vector3(0.0f));
}

void Pusher::SaveRecord(SaveArchive& a) {
    // The order of these values is the record's layout. Position belongs to the body, so it passes
    // through a local and is put back when loading.
    a.Value(addForce);
    engine::Vector3 position = body->Position();
    a.Value(position);
    a.Value(pausedVelocity);
    if (a.Loading()) {
        body->SetPosition(position);
    }
}

void Pusher::OnCollisionBegin(const engine::Collision& collision) {
    if (ElementParts::IsBall(collision)) {
        PlayStats::Get().Hit("plunger");
    }
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithPusher();
    }
}

void Pusher::Pause() {
    // A repeated Pause must not capture again, or the velocity of the already frozen body could
    // replace the stored one.
    if (paused) {
        return;
    }
    if (body != nullptr) {
        FreezeBody(*body, {&pausedVelocity, nullptr}, true);
    }
    paused = true;
}

void Pusher::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        ReleaseBody(*body, {&pausedVelocity, nullptr}, true);
    }
    paused = false;
}
