#pragma once
// A flipper: a rigid body under its axis object ("hand1Axis/hand1" ...), driven by velocity changes
// in Game's physics step while the player holds it (touch) and snapped onto its swing limits. The
// axis object's orientation is the flipper's rest orientation.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/Pausable.h"

namespace engine {
class AudioSource;
class Material;
class MeshRenderer;
class RigidBody;
}  // namespace engine
class SaveArchive;

class Hand : public engine::Component, public Pausable {
public:
    enum Side : std::int32_t { LEFT = 0, RIGHT = 1 };

    Side side = LEFT;        ///< which way the flipper swings (scene)
    float tilt = 45.0f;      ///< swing, degrees (scene); made non-negative at set-up
    float minAngle = 0.0f;   ///< lower swing limit, degrees
    float maxAngle = 45.0f;  ///< upper swing limit, degrees
    float force = 1.0f;      ///< angular velocity change per second of drive, rad/s^2 (scene)
    bool touch = false;      ///< the player holds this flipper up; written by Game
    bool lastTouch = false;
    bool addForce = false;  ///< travelling after a change of touch
    /// Emission colour shared by every flipper.
    static engine::Color glowColor;
    /// The flippers' common material, taken from the first flipper set up.
    static std::shared_ptr<engine::Material> sharedMaterial;
    engine::RigidBody* body = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::Quaternion parentInverse{1.0f, 0.0f, 0.0f, 0.0f};  ///< inverse axis rotation at set-up
    engine::Quaternion maxRotation{1.0f, 0.0f, 0.0f, 0.0f};    ///< world rotation at maxAngle
    engine::Quaternion minRotation{1.0f, 0.0f, 0.0f, 0.0f};    ///< world rotation at minAngle
    engine::AudioSource* upSpeaker = nullptr;
    engine::AudioSource* downSpeaker = nullptr;
    engine::Vector3 pausedAngularVelocity{0.0f};  ///< rad/s, captured by Pause
    bool paused = false;
    std::string statsKey;  ///< "flipper:left" ... in the run's hit counts

    void Awake() override;
    void Start() override;

    /// Physics-step hook, called by Game in STATE_PLAY.
    void ManagedFixedUpdate();
    /// Rest rotation, still, emission black.
    void Reset();
    /// Emission colour (red, green, blue 0..1) of every flipper: they share one material.
    static void SetGlowColor(float r, float g, float b);
    /// The swing angle, degrees in (-180, 180]: 0 at the axis object's orientation.
    float CurrentAngle() const;
    /// The rotation the flipper rests at when not held.
    const engine::Quaternion& RestRotation() const { return side == LEFT ? maxRotation : minRotation; }
    /// The rotation the flipper is held at.
    const engine::Quaternion& UpRotation() const { return side == LEFT ? minRotation : maxRotation; }

    /// Saved-game record (written, checked or loaded by the archive's pass): rotation as Euler
    /// degrees, paused angular velocity.
    void SaveRecord(SaveArchive& archive);

    /// Any collision that begins with this part is reported to the rules.
    void OnCollisionBegin(const engine::Collision& collision) override;

    void Pause() override;
    void Resume() override;
};
