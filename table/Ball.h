#pragma once
// The one ball: a free rigid body that also carries the car's engine sound, three effect sounds, the
// colours of its material and a point light that show a running car mode. Found by the controller as
// "ball"; driven by Game's frame and physics steps and by the table rules.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/Pausable.h"

namespace engine {
class AudioSource;
class Collider;
class Light;
class MeshRenderer;
class RigidBody;
}  // namespace engine
class SaveArchive;

class Ball : public engine::Component, public Pausable {
public:
    /// World position at creation, scene units; where Reset puts the ball back.
    engine::Vector3 startPosition{0.0f};
    engine::RigidBody* body = nullptr;
    engine::Collider* bodyCollider = nullptr;  ///< switched off while paused
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::AudioSource* burnoutSpeaker = nullptr;
    engine::AudioSource* ohYeahSpeaker = nullptr;
    engine::AudioSource* slideSpeaker = nullptr;
    float currEngineVolume = 0.0f;  ///< engine level, 0 and up (audible volume is this clamped to 0..1)
    float dstEngineVolume = 0.0f;   ///< target engine level; decays by itself
    engine::Vector3 pausedVelocity{0.0f};         ///< units/s, captured by Pause
    engine::Vector3 pausedAngularVelocity{0.0f};  ///< rad/s, captured by Pause
    bool paused = false;
    engine::Color albedoColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color glowColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Light* pointLight = nullptr;
    float sqrMaxVelocity = 324.0f;  ///< square of the speed cap (18 units/s)

    void Awake() override;
    void Start() override;

    /// Physics-step hook, called by Game in STATE_PLAY.
    void ManagedFixedUpdate();
    /// Frame hook for the engine sound, called by Game in STATE_PLAY.
    void UpdateEngine();
    /// Sets the engine target level.
    void SetEngine(float v) { dstEngineVolume = v; }
    /// Engine levels and volume to 0; the loop stops at the next UpdateEngine.
    void ResetEngine();
    /// Stops the engine loop at once and zeroes its levels.
    void StopEngine();

    /// Back to startPosition, still, with the plain colours.
    void Reset();
    /// Back to pos (world, scene units), still; the colours stay.
    void TestReset(const engine::Vector3& pos);
    /// Plain white ball, no glow, light off.
    void ResetMaterialColors();
    /// Base colour (red, green, blue 0..1) of the ball's shared material.
    void SetAlbedoColor(float r, float g, float b);
    /// Emission colour; the point light shines in it while any component is above 0.001.
    void SetGlowColor(float r, float g, float b);
    /// A nudge: adds v (units/s, world) to the velocity at once, whatever the mass.
    void Shaked(const engine::Vector3& v);

    void Pause() override;
    void Resume() override;

    /// Saved-game record (written, checked or loaded by the archive's pass): position, rotation,
    /// paused velocities, engine levels, colours. Loaded velocities take effect at the next Resume.
    void SaveRecord(SaveArchive& archive);

private:
    engine::AudioSource* engineSpeaker = nullptr;
};
