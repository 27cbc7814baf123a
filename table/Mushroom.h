#pragma once
// A pop bumper ("mushroom0" ... "mushroom12"): kicks the ball away from itself when hit and flashes
// its body, its hat ("mushroomHat") and its light ("Point Light") for a moment. Not a pausable: its
// frame hook runs in every state.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Light;
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace engine

class Mushroom : public engine::Component {
public:
    /// "_EmissionColor" black / white, shared by every pop bumper.
    static std::shared_ptr<engine::MaterialPropertyBlock> propsNormal, propsGlow;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::MeshRenderer* hatMeshRenderer = nullptr;
    engine::Light* pointLight = nullptr;
    engine::AudioSource* bounceSpeaker = nullptr;
    float glowTimer = 0.0f;     ///< seconds left lit; 0 = unlit
    float bounceForce = 10.0f;  ///< base velocity change given to the ball, units/s (scene)
    std::string statsKey;       ///< "bumper:<index>" in the run's hit counts

    void Awake() override;
    void Start() override;

    /// Frame hook (glow countdown), called by Game in every state.
    void ManagedUpdate();
    /// Lit for time seconds (0 or less: unlit now).
    void Glow(float time);
    /// Toggles lit and unlit (the attract mode's 0.5 s flashing).
    void Blink();
    /// A hit kicks the ball away, flashes and scores.
    void OnCollisionBegin(const engine::Collision& collision) override;

    /// Seconds a hit keeps the pop bumper lit.
    static constexpr float HIT_GLOW_TIME = 0.25f;
};
