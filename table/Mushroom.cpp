/*
 * Answers a ball's hit with a bounce, a partly random kick, a sound and a timed flash. Awake makes
 * the shared looks before Start applies the unlit one. Glow sets the timer, both renderers and the
 * light together, and ManagedUpdate counts the timer down and calls it again to go dark.
 */
#include "table/Mushroom.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "game/PlayStats.h"
#include "table/Ball.h"
#include "table/ElementParts.h"
#include "table/LampLook.h"

std::shared_ptr<engine::MaterialPropertyBlock> Mushroom::propsNormal, Mushroom::propsGlow;

void Mushroom::Awake() {
    LampLook::Create(propsNormal, propsGlow);
    const std::string& name = GetObject().Name();
    // "mushroom12" gives "bumper:12". For a name without digits, min replaces npos by the name's
    // length, so substr returns an empty string instead of throwing.
    statsKey = "bumper:" + name.substr(std::min(name.find_first_of("0123456789"), name.size()));
}

void Mushroom::Start() {
    meshRenderer = GetObject().GetComponentOptional<engine::MeshRenderer>();
    hatMeshRenderer = ElementParts::Child<engine::MeshRenderer>(GetObject(), "mushroomHat");
    pointLight = ElementParts::Child<engine::Light>(GetObject(), "Point Light");
    bounceSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "bounceSpeaker");
    for (engine::MeshRenderer* renderer : {meshRenderer, hatMeshRenderer}) {
        if (renderer != nullptr) {
            renderer->SetPropertyBlock(*propsNormal);
        }
    }
    if (pointLight != nullptr) {
        pointLight->enabled = false;
    }
}

namespace {
constexpr float KICK_SPREAD = 2.0f;  // random extra on top of bounceForce, units/s
}  // namespace

void Mushroom::ManagedUpdate() {
    if (glowTimer > 0.0f) {
        glowTimer -= engine::Time::DeltaTime();
        if (glowTimer <= 0.0f) {
            Glow(0.0f);
        }
    }
}

void Mushroom::Glow(float time) {
    glowTimer = time;
    const bool lit = time > 0.0f;
    for (engine::MeshRenderer* renderer : {meshRenderer, hatMeshRenderer}) {
        if (renderer != nullptr) {
            renderer->SetPropertyBlock(lit ? *propsGlow : *propsNormal);
        }
    }
    if (pointLight != nullptr) {
        pointLight->enabled = lit;
    }
}

void Mushroom::Blink() {
    // One second outlasts the 0.5 s between toggles, so the next Blink darkens the lamp, not the
    // countdown.
    Glow(glowTimer > 0.0f ? 0.0f : 1.0f);
}

// The kick pushes away from the pop bumper along the contact normal, plus a small sideways random
// part in the bumper's own plane.
void Mushroom::OnCollisionBegin(const engine::Collision& collision) {
    if (!ElementParts::IsBall(collision)) {
        return;
    }
    PlayStats::Get().Hit(statsKey);
    // A point inside the unit circle, evenly spread, from a fixed number of draws.
    const float angle = ElementParts::Uniform(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root evens out the spread, because area grows with the radius squared: a draw of
    // 0.25 gives radius 0.5, which encloses a quarter of the circle.
    const float radius = std::sqrt(ElementParts::Uniform(0.0f, 1.0f));
    const engine::Vector3 d = GetTransform().TransformDirection(
        engine::Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)));
    engine::Vector3 n = collision.normal;  // from this pop bumper towards the ball
    n.y = 0.0f;
    // A nearly vertical normal has almost no length left once flattened. It stays unnormalised,
    // which avoids a division by zero and leaves next to no outward kick.
    if (glm::dot(n, n) > 1e-8f) {
        n = glm::normalize(n);
    }
    const float r = ElementParts::Uniform(0.0f, KICK_SPREAD);
    // Must precede the kick, as it reads the approach speed. A ball arriving at 6 units/s with a
    // combined restitution of 0.5 gains 9 and leaves at 3; the kick then adds 10 to 12.
    ElementParts::BounceFirst(collision, n);
    collision.otherBody->AddVelocityChange(n * (bounceForce + r) + d);
    ElementParts::Play(bounceSpeaker);
    Glow(HIT_GLOW_TIME);
    if (Game::instance != nullptr) {
        Game::instance->CollisionWithMushroom();
    }
}
