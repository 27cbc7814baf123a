#pragma once
// The plunger: a heavy rigid body under "pusherAxis" that travels along the axis object's local z,
// pulled back while the player holds it (touch) and shot forward on release, launching the ball up
// the shooter lane. Driven by Game's physics step.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/Pausable.h"

namespace engine {
class AudioSource;
class RigidBody;
class Transform;
}  // namespace engine
class SaveArchive;

class Pusher : public engine::Component, public Pausable {
public:
    /// Fully pulled travel along the axis's local z, scene units.
    static constexpr float PULL_DEPTH = -0.73f;

    engine::RigidBody* body = nullptr;
    engine::AudioSource* pushSpeaker = nullptr;
    float stretchForce = 1.0f;  ///< velocity change per second while pulling back, units/s^2 (scene)
    float pushForce = 10.0f;    ///< velocity change per second while shooting forward, units/s^2 (scene)
    bool touch = false;         ///< the player pulls the plunger; written by Game
    bool lastTouch = false;
    bool addForce = false;                   ///< travelling after a change of touch
    engine::Vector3 minWorldPosition{0.0f};  ///< fully pulled: the axis point (0, 0, PULL_DEPTH)
    engine::Vector3 maxWorldPosition{0.0f};  ///< at rest: the axis origin
    engine::Vector3 pausedVelocity{0.0f};    ///< units/s, captured by Pause
    bool paused = false;

    void Awake() override;
    void Start() override;

    /// Physics-step hook, called by Game in STATE_PLAY.
    void ManagedFixedUpdate();
    /// At rest, still.
    void Reset();
    /// Travel along the axis, scene units: 0 at rest, PULL_DEPTH fully pulled.
    float Travel() const;

    /// Saved-game record (written, checked or loaded by the archive's pass): travel flag, world
    /// position, paused velocity.
    void SaveRecord(SaveArchive& archive);

    /// Any collision that begins with this part is reported to the rules.
    void OnCollisionBegin(const engine::Collision& collision) override;

    void Pause() override;
    void Resume() override;

private:
    const engine::Transform& Axis() const;
};
