#pragma once
// A stand-up target: lights for half a second when hit, kicks the ball back along its own local -z
// and reports its identifier to the controller (Game::CollisionWithHitSwitch).

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace engine
class SaveArchive;

class TableHitSwitch : public engine::Component {
public:
    enum ID : std::int32_t {
        NITROS_N = 0,
        NITROS_I = 1,
        NITROS_T = 2,
        NITROS_R = 3,
        NITROS_O = 4,
        NITROS_S = 5,
        EXTRA_BALL = 6,
    };
    /// Seconds a hit target stays lit.
    static constexpr float GLOW_TIME = 0.5f;

    ID id = NITROS_N;  ///< scene
    /// The identifier's name ("EXTRA_BALL"); "" for a value that is no identifier.
    static const char* IdName(std::int32_t id);
    static std::shared_ptr<engine::MaterialPropertyBlock> propsNormal, propsGlow;
    engine::MeshRenderer* meshRenderer = nullptr;
    float glowTimer = 0.0f;  ///< seconds left lit
    bool switched = false;
    bool glow = false;
    engine::AudioSource* switchOnSpeaker = nullptr;  ///< optional child "switchOnSpeaker"
    float force = 0.0f;  ///< kick given to the ball, units/s; 0.001 or less means none (scene)

    void Awake() override;

    /// Frame hook (glow countdown), called by Game in every state.
    void ManagedUpdate();
    /// Lights the target for GLOW_TIME, restarting the time when already lit.
    void SwitchOn(bool playSound);
    void SwitchOff();
    void SetSwitched(bool v);
    void Glow(bool g);
    void Blink() { Glow(!glow); }
    void SetGlowToSwitched() { Glow(switched); }
    /// A hit lights the target, kicks the ball back along the target's local -z and reports it.
    void OnCollisionBegin(const engine::Collision& collision) override;

    /// Saved-game record (written, checked or loaded by the archive's pass): switched, then the glow
    /// time left; loading also shows it.
    void SaveRecord(SaveArchive& archive);
};
