#pragma once
// One lamp insert: a logical state (switched: the letter or feature is collected) and a shown state
// (glow) that blinking toggles on its own. Holds no rules; the controller lights and clears it.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace engine
class SaveArchive;

class TableSwitch : public engine::Component {
public:
    static std::shared_ptr<engine::MaterialPropertyBlock> propsNormal, propsGlow;
    engine::MeshRenderer* meshRenderer = nullptr;
    bool switched = false;                           ///< logical state
    bool glow = false;                               ///< what is shown
    engine::AudioSource* switchOnSpeaker = nullptr;  ///< optional child "switchOnSpeaker"

    void Awake() override;

    bool IsSwitchedOn() const { return switched; }
    /// Lights the lamp; false (and nothing changes) when it was lit already.
    bool SwitchOn(bool playSound);
    void SwitchOff();
    void SetSwitched(bool v);
    void Glow(bool g);
    void Blink() { Glow(!glow); }
    void BlinkIfSwitched();
    void SetGlowToSwitched() { Glow(switched); }

    /// Saved-game record (written, checked or loaded by the archive's pass): switched only; loading
    /// also shows it.
    void SaveRecord(SaveArchive& archive);
};
