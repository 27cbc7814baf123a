#pragma once
// A slingshot kicker ("leftBumperAxis/leftBumper", "rightBumperAxis/rightBumper"): a heavy rigid body
// that, when hit, travels a short way out along its axis object's local z and back. Driven by Game's
// physics step; scores through Game::CollisionWithBumper.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/Pausable.h"

namespace engine {
class AudioSource;
class RigidBody;
class Transform;
}  // namespace engine
class SaveArchive;

class Bumper : public engine::Component, public Pausable {
public:
    float force = 10.0f;  ///< velocity change per second of travel, units/s^2 (scene)
    engine::RigidBody* body = nullptr;
    engine::AudioSource* bumperSpeaker = nullptr;
    std::uint8_t state = 0;                  ///< 0 at rest, 1 kicking out, 2 returning
    engine::Vector3 minWorldPosition{0.0f};  ///< rest position: the axis origin in world space
    engine::Vector3 pausedVelocity{0.0f};    ///< units/s, captured by Pause
    bool paused = false;
    std::string statsKey;  ///< "slingshot:left" or "slingshot:right" in the run's hit counts

    void Awake() override;
    void Start() override;

    /// Physics-step hook, called by Game in STATE_PLAY.
    void ManagedFixedUpdate();
    /// At rest, still, state 0.
    void Reset();
    /// Any collision that begins with the kicker starts (or restarts) a kick.
    void OnCollisionBegin(const engine::Collision& collision) override;

    /// Saved-game record (written, checked or loaded by the archive's pass): state, world position,
    /// paused velocity.
    void SaveRecord(SaveArchive& archive);

    void Pause() override;
    void Resume() override;

    /// How far the kicker strikes out along its axis, scene units.
    static constexpr float KICK_DEPTH = 0.15f;

private:
    const engine::Transform& Axis() const;
};
