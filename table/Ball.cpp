/*
 * Runs the ball's speed cap, engine sound, colours and pausing on top of its rigid body. Awake
 * looks up the parts the other methods use, so it has to run first. Physics steps limit the
 * velocity, while frames move the engine level towards a target that itself fades. Pause stores
 * the motion in fields that Resume gives back and SaveRecord archives, and the colour fields are
 * the source from which material and light are set.
 */
#include "table/Ball.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "persistence/SaveArchive.h"
#include "table/BodyPause.h"
#include "table/ElementParts.h"

namespace {
constexpr float SPEED_CAP_DAMPING = 0.9f;   // velocity factor per step above the cap
constexpr float ENGINE_RAMP = 1.5f;         // engine level change per second
constexpr float ENGINE_AUDIBLE = 0.001f;    // level below which the loop is stopped
constexpr float ENGINE_PITCH_BASE = 0.75f;  // pitch of a still ball
constexpr float ENGINE_PITCH_SPAN = 0.25f;  // added at full speed
constexpr float ENGINE_FULL_SPEED = 20.0f;  // units/s for the highest pitch
constexpr float GLOW_THRESHOLD = 0.001f;    // colour component that lights the point light

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// Parts are looked up as optional, and the speakers, light, collider and renderer are tested for
// null before use. ManagedFixedUpdate, TestReset, Shaked and SaveRecord use body untested, so they
// need an object with a rigid body.
void Ball::Awake() {
    startPosition = GetTransform().Position();
    body = GetObject().GetComponentOptional<engine::RigidBody>();
    if (body != nullptr) {
        body->SetSleepThreshold(0.0f);
    }
    bodyCollider = GetObject().GetComponentOptional<engine::Collider>();
    meshRenderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    burnoutSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "burnoutSpeaker");
    engineSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "engineSpeaker");
    ohYeahSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "ohYeahSpeaker");
    slideSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "slideSpeaker");
    albedoColor = {1.0f, 1.0f, 1.0f, 1.0f};
    glowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    pointLight = ElementParts::Child<engine::Light>(GetObject(), "Light");
    if (pointLight != nullptr) {
        pointLight->enabled = false;
    }
    // Overrides any cap set before Awake; a different one has to be assigned afterwards.
    sqrMaxVelocity = 324.0f;
}

void Ball::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

// Damped once per step, so a much faster ball slows over several steps rather than at once.
void Ball::ManagedFixedUpdate() {
    const engine::Vector3 velocity = body->Velocity();
    // Compares squares, which saves a root. At 30 units/s, 900 exceeds 324, and with no other
    // forces the speed goes 27, 24.3, 21.9, 19.7, 17.7: under the cap after five steps.
    if (glm::dot(velocity, velocity) > sqrMaxVelocity) {
        body->SetVelocity(velocity * SPEED_CAP_DAMPING);
    }
}

// The level chases the target while the target falls at the same rate, so a lasting sound needs
// SetEngine called again and again. A single SetEngine(1) from silence peaks near 0.5 after about
// a third of a second, where the two meet, then fades out.
void Ball::UpdateEngine() {
    const float dt = engine::Time::DeltaTime();
    if (currEngineVolume < dstEngineVolume) {
        // The min here and the max below stop the level at the target, so a long frame cannot
        // overshoot it.
        currEngineVolume = std::min(currEngineVolume + ENGINE_RAMP * dt, dstEngineVolume);
    } else if (currEngineVolume > dstEngineVolume) {
        currEngineVolume = std::max(currEngineVolume - ENGINE_RAMP * dt, dstEngineVolume);
    }
    if (engineSpeaker != nullptr) {
        if (currEngineVolume > ENGINE_AUDIBLE) {
            if (!engineSpeaker->IsPlaying()) {
                engineSpeaker->Play();
            }
            const float speed = glm::length(body->Velocity());
            // At 10 units/s the pitch is 0.75 + 0.25 * 0.5 = 0.875; from 20 units/s up it stays at
            // 1.
            engineSpeaker->pitch = ENGINE_PITCH_BASE + ENGINE_PITCH_SPAN * Clamp01(speed / ENGINE_FULL_SPEED);
            engineSpeaker->volume = Clamp01(currEngineVolume);
        } else if (engineSpeaker->IsPlaying()) {
            engineSpeaker->Stop();
        }
    }
    // Decays after the level has moved, so a newly set target counts in full for one frame.
    if (dstEngineVolume > 0.0f) {
        dstEngineVolume = std::max(dstEngineVolume - ENGINE_RAMP * dt, 0.0f);
    }
}

// Both levels have to go to zero: a target left standing would make the next UpdateEngine raise
// the sound again.
void Ball::ResetEngine() {
    currEngineVolume = 0.0f;
    dstEngineVolume = 0.0f;
    if (engineSpeaker != nullptr) {
        engineSpeaker->volume = 0.0f;
    }
}

void Ball::TestReset(const engine::Vector3& pos) {
    body->SetWorldPose(pos, engine::IdentityRotation());
    body->SetVelocity(engine::Vector3(0.0f));
    body->SetAngularVelocity(engine::Vector3(0.0f));
}

void Ball::Shaked(const engine::Vector3& v) {
    body->AddVelocityChange(v);
}

void Ball::StopEngine() {
    if (engineSpeaker != nullptr) {
        engineSpeaker->Stop();
    }
    ResetEngine();
}

void Ball::Reset() {
    if (body != nullptr) {
        body->SetWorldPose(startPosition, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
    } else {
        GetTransform().SetPosition(startPosition);
    }
    // Cleared so that a Resume after a Reset during a pause does not give the ball its old motion
    // back. The paused flag and the engine levels are left as they are.
    pausedVelocity = engine::Vector3(0.0f);
    pausedAngularVelocity = engine::Vector3(0.0f);
    ResetMaterialColors();
}

// Restores alpha as well, which SetAlbedoColor and SetGlowColor carry over unchanged.
void Ball::ResetMaterialColors() {
    albedoColor = {1.0f, 1.0f, 1.0f, 1.0f};
    glowColor = {0.0f, 0.0f, 0.0f, 1.0f};
    if (meshRenderer != nullptr) {
        meshRenderer->OwnMaterial().SetColor(Game::_EmissionColorID, glowColor);
        meshRenderer->OwnMaterial().SetColor(Game::_ColorID, albedoColor);
    }
    if (pointLight != nullptr) {
        pointLight->enabled = false;
    }
}

void Ball::SetAlbedoColor(float r, float g, float b) {
    albedoColor = {r, g, b, albedoColor.a};
    if (meshRenderer != nullptr) {
        meshRenderer->OwnMaterial().SetColor(Game::_ColorID, albedoColor);
    }
}

void Ball::SetGlowColor(float r, float g, float b) {
    glowColor = {r, g, b, glowColor.a};
    if (meshRenderer != nullptr) {
        meshRenderer->OwnMaterial().SetColor(Game::_EmissionColorID, glowColor);
    }
    if (pointLight != nullptr) {
        // One component above the threshold is enough; a glow of exactly 0.001 in all three leaves
        // the light off.
        pointLight->enabled = r > GLOW_THRESHOLD || g > GLOW_THRESHOLD || b > GLOW_THRESHOLD;
        pointLight->color = glowColor;
    }
}

// Discrete detection before the body turns kinematic; continuous again only once it is dynamic.
void Ball::Pause() {
    // A second Pause would overwrite the captured velocities with those of the already frozen
    // body.
    if (paused) {
        return;
    }
    if (body != nullptr) {
        FreezeBody(*body, {&pausedVelocity, &pausedAngularVelocity}, true);
        if (bodyCollider != nullptr) {
            bodyCollider->SetEnabled(false);
        }
    }
    if (engineSpeaker != nullptr) {
        engineSpeaker->Pause();
    }
    paused = true;
}

void Ball::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        if (bodyCollider != nullptr) {
            // Undoes Pause in reverse order: the collider is back before the body becomes dynamic,
            // so the ball does not move without one.
            bodyCollider->SetEnabled(true);
        }
        ReleaseBody(*body, {&pausedVelocity, &pausedAngularVelocity}, true);
    }
    if (engineSpeaker != nullptr) {
        engineSpeaker->UnPause();
    }
    paused = false;
}

// The order of the calls is the record's layout, shared by saving and loading, so both change
// together. The velocities stored are those of the last Pause, not the body's current ones, so a
// moving ball has to be paused first.
void Ball::SaveRecord(SaveArchive& a) {
    engine::Vector3 position = body->Position();
    a.Value(position);
    engine::Quaternion rotation = body->Rotation();
    a.Rotation(rotation);
    a.Value(pausedVelocity);
    a.Value(pausedAngularVelocity);
    a.Value(currEngineVolume);
    a.Value(dstEngineVolume);
    a.Value(albedoColor);
    a.Value(glowColor);
    // Loading has so far only filled locals and fields. The pose still has to go to the body and
    // the colours to material and light; UpdateEngine picks up the engine levels by itself.
    if (a.Loading()) {
        body->SetWorldPose(position, rotation);
        SetAlbedoColor(albedoColor.r, albedoColor.g, albedoColor.b);
        SetGlowColor(glowColor.r, glowColor.g, glowColor.b);
    }
}
