#pragma once
// How the table elements find their parts at set-up: a component on a named direct child (speakers,
// lights, hats), playing a speaker that may be missing, and their share of the game's one random
// generator.

#include <glm/geometric.hpp>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "table/Ball.h"

class ElementParts {
public:
    /// The T on the direct child called name, or none when there is no such child or component.
    template <class T>
    static T* Child(const engine::Object& object, std::string_view name) {
        const engine::Object* child = object.FindChild(name);
        return child != nullptr ? child->GetComponentOptional<T>() : nullptr;
    }
    /// Plays source unless it is missing.
    static void Play(engine::AudioSource* source) {
        if (source != nullptr) {
            source->Play();
        }
    }
    /// Whether the other side of a collision is the ball.
    static bool IsBall(const engine::Collision& collision) {
        return collision.otherBody != nullptr &&
               collision.otherBody->GetObject().GetComponentOptional<Ball>() != nullptr;
    }
    /// The physics engine reports a touch before its solver has turned the ball round. A kicking
    /// element first bounces the ball off as the contact itself would (the two surfaces' restitution,
    /// along away, the unit direction from the element to the ball), so that its kick comes on top
    /// of a normal bounce rather than being spent on stopping the ball.
    static void BounceFirst(const engine::Collision& collision, const engine::Vector3& away) {
        const float approach = glm::dot(collision.otherBody->Velocity(), away);
        if (approach < 0.0f && collision.collider != nullptr && collision.otherCollider != nullptr) {
            const float e = collision.collider->restitution * collision.otherCollider->restitution;
            collision.otherBody->AddVelocityChange(away * (-(1.0f + e) * approach));
        }
    }
    /// A number from lo to hi, drawn from the game's one seeded generator (so a run replays exactly).
    static float Uniform(float lo, float hi) {
        const auto draw =
            Game::instance != nullptr ? static_cast<std::uint32_t>(Game::instance->random()) : 0u;
        return lo + (hi - lo) * static_cast<float>(static_cast<double>(draw) / 4294967296.0);
    }
};
