#include "table/Hand.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "table/ElementParts.h"

engine::Color Hand::glowColor{0.0f, 0.0f, 0.0f, 1.0f};
std::shared_ptr<engine::Material> Hand::sharedMaterial;

namespace {
// Spin cap of every flipper, rad/s.
constexpr float MAX_ANGULAR_VELOCITY = 8.0f * std::numbers::pi_v<float>;
}  // namespace

void Hand::Awake() {
    body = GetObject().GetComponent<engine::RigidBody>();
    if (body != nullptr) {
        body->SetMaxAngularVelocity(MAX_ANGULAR_VELOCITY);
        body->SetCenterOfMass(engine::Vector3(0.0f));
    }
    meshRenderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!sharedMaterial && meshRenderer != nullptr) {
        sharedMaterial = meshRenderer->SharedMaterial();
    }
    const engine::Object* axis = GetObject().Parent();
    const engine::Quaternion axisRotation =
        axis != nullptr ? axis->GetTransform().Rotation() : engine::IdentityRotation();
    parentInverse = glm::inverse(axisRotation);
    tilt = std::fabs(tilt);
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

void Hand::ManagedFixedUpdate() {}

void Hand::SetGlowColor(float r, float g, float b) {
    glowColor.r = r;
    glowColor.g = g;
    glowColor.b = b;
    if (sharedMaterial) {
        sharedMaterial->SetColor(Game::_EmissionColorID, glowColor);
    }
}

void Hand::OnCollisionBegin(const engine::Collision&) {
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithHand();
    }
}

void Hand::Pause() {
    if (paused) {
        return;
    }
    if (body != nullptr) {
        pausedAngularVelocity = body->AngularVelocity();
        body->SetKinematic(true);
    }
    paused = true;
}

void Hand::Resume() {
    if (!paused) {
        return;
    }
    if (body != nullptr) {
        body->SetKinematic(false);
        body->SetAngularVelocity(pausedAngularVelocity);
        body->WakeUp();
    }
    paused = false;
}
