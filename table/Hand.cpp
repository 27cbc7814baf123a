/*
 * Moves a flipper by spin while it swings and by a fixed rotation while it stands at a limit. A
 * change of touch starts a drive in the physics step, which ends once the measured angle passes
 * the limit on that side. Awake works out the limits and their world rotations, which the step and
 * Reset depend on, so it must come first. The glow colour belongs to a material the flippers
 * share, not to one flipper.
 */
#include "table/Hand.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "game/PlayStats.h"
#include "persistence/SaveArchive.h"
#include "table/BodyPause.h"
#include "table/ElementParts.h"

engine::Color Hand::glowColor{0.0f, 0.0f, 0.0f, 1.0f};
std::shared_ptr<engine::Material> Hand::sharedMaterial;

namespace {
// Spin cap of every flipper, rad/s.
constexpr float MAX_ANGULAR_VELOCITY = 8.0f * std::numbers::pi_v<float>;
}  // namespace

void Hand::Awake() {
    body = GetObject().GetComponentOptional<engine::RigidBody>();
    if (body != nullptr) {
        body->SetMaxAngularVelocity(MAX_ANGULAR_VELOCITY);
        // A free body turns about its centre of mass; with that at the origin, the spin swings the
        // flipper about its origin instead of its middle.
        body->SetCenterOfMass(engine::Vector3(0.0f));
    }
    meshRenderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    if (!sharedMaterial && meshRenderer != nullptr) {
        sharedMaterial = meshRenderer->SharedMaterial();
    }
    const engine::Object* axis = GetObject().Parent();
    const engine::Quaternion axisRotation =
        axis != nullptr ? axis->GetTransform().Rotation() : engine::IdentityRotation();
    parentInverse = glm::inverse(axisRotation);
    tilt = std::fabs(tilt);
    // With tilt 45 a LEFT flipper swings between -45 and 0 and a RIGHT one between 0 and 45. Zero
    // is the rest angle for both, which is why RestRotation takes the maximum for one side and the
    // minimum for the other.
    if (side == LEFT) {
        minAngle = -tilt;
        maxAngle = 0.0f;
    } else {
        minAngle = 0.0f;
        maxAngle = tilt;
    }
    const engine::Vector3 up(0.0f, 1.0f, 0.0f);
    minRotation = axisRotation * engine::Rotation::AngleAxis(minAngle, up);
    maxRotation = axisRotation * engine::Rotation::AngleAxis(maxAngle, up);
    const std::string& name = GetObject().Name();
    statsKey = name == "hand1"   ? "flipper:left"
               : name == "hand2" ? "flipper:right"
               : name == "hand3" ? "flipper:rpm"
               : name == "hand4" ? "flipper:upper_left"
               : name == "hand5" ? "flipper:upper_right"
                                 : "flipper:" + name;
    upSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "upSpeaker");
    downSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "downSpeaker");
}

void Hand::Start() {
    touch = false;
    lastTouch = false;
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

float Hand::CurrentAngle() const {
    const engine::Vector3 angles = engine::Euler::FromQuaternion(parentInverse * body->Rotation());
    // Angles above 180 are folded to negative ones, so 330 becomes -30 and can be compared with a
    // negative limit.
    return angles.y > 180.0f ? angles.y - 360.0f : angles.y;
}

// Drives the flipper by velocity changes until it passes its limit, then holds it there by code: the
// physics engine only ever sees a spinning or a still flipper.
void Hand::ManagedFixedUpdate() {
    // Runs only in the step where touch has changed. Clearing the spin lets a flipper reversed in
    // mid-swing start its new drive from still, without first having to use up the old motion.
    if (touch != lastTouch) {
        lastTouch = touch;
        body->SetAngularVelocity(engine::Vector3(0.0f));
        addForce = true;
    }
    const float h = engine::Time::FixedDeltaTime();
    // The flipper's own y axis in world space, so the drive stays on its hinge when the table is
    // tilted.
    const engine::Vector3 up = body->Rotation() * engine::Vector3(0.0f, 1.0f, 0.0f);
    auto pin = [this](const engine::Quaternion& rotation) {
        body->SetRotation(rotation);
        body->SetAngularVelocity(engine::Vector3(0.0f));
    };
    // Raising turns a LEFT flipper towards negative angles, a RIGHT one towards positive ones.
    const float raise = side == LEFT ? -1.0f : 1.0f;
    // With no drive under way the flipper is pinned in every step, so the ball cannot push it off
    // its limit.
    if (!addForce) {
        pin(touch ? UpRotation() : RestRotation());
        return;
    }
    const float direction = touch ? raise : -raise;
    body->AddAngularVelocityChange(up * (direction * force * h));
    const float a = CurrentAngle();
    // A held LEFT flipper has direction -1 and stops below minAngle; released, it has +1 and stops
    // above maxAngle. One step can overshoot the limit, and the pin then puts the flipper exactly
    // on it.
    const bool passed = direction < 0.0f ? a < minAngle : a > maxAngle;
    if (passed) {
        pin(direction < 0.0f ? minRotation : maxRotation);
        ElementParts::Play(touch ? upSpeaker : downSpeaker);
        addForce = false;
    }
}

void Hand::Reset() {
    body->SetAngularVelocity(engine::Vector3(0.0f));
    body->SetRotation(RestRotation());
    if (meshRenderer != nullptr && meshRenderer->SharedMaterial()) {
        // Blackens the material for every renderer that shares it; glowColor keeps its last value.
        meshRenderer->SharedMaterial()->SetColor(Game::_EmissionColorID,
                                                 engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

void Hand::SetGlowColor(float r, float g, float b) {
    glowColor.r = r;
    glowColor.g = g;
    glowColor.b = b;
    // Before a flipper with a renderer is set up there is no material, and the colour is only
    // remembered.
    if (sharedMaterial) {
        sharedMaterial->SetColor(Game::_EmissionColorID, glowColor);
    }
}

void Hand::SaveRecord(SaveArchive& a) {
    engine::Quaternion rotation = body->Rotation();
    a.Rotation(rotation);
    a.Value(pausedAngularVelocity);
    if (a.Loading()) {
        body->SetRotation(rotation);
    }
}

void Hand::OnCollisionBegin(const engine::Collision& collision) {
    // Only the ball counts in the statistics, while the game is told of any contact.
    if (ElementParts::IsBall(collision)) {
        PlayStats::Get().Hit(statsKey);
    }
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithHand();
    }
}

void Hand::Pause() {
    // Keeps a repeated Pause from replacing the captured spin with that of a held body.
    if (paused) {
        return;
    }
    if (body != nullptr) {
        FreezeBody(*body, {nullptr, &pausedAngularVelocity}, false);
    }
    paused = true;
}

void Hand::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        ReleaseBody(*body, {nullptr, &pausedAngularVelocity}, false);
    }
    paused = false;
}
