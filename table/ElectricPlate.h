#pragma once
// A lit plate with a voltage sound ("electricPlate1" ... "electricPlate4"), switched on by the rules
// while the ball is in certain zones.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace engine

class ElectricPlate : public engine::Component {
public:
    static std::shared_ptr<engine::MaterialPropertyBlock> propsNormal, propsGlow;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::AudioSource* voltageSpeaker = nullptr;  ///< child "voltageSpeaker"
    bool switched = false;                          ///< lit, and what is shown

    void Awake() override;

    void SwitchOn(bool playSound);
    void SwitchOff();
    void SetSwitched(bool v);
    void Blink() { SetSwitched(!switched); }
};
