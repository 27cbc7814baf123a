#pragma once
// The five gear lamps (direct children "1" ... "5") that show the car's current gear.

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class AudioSource;
}  // namespace engine

class TableSwitch;

class Gearbox : public engine::Component {
public:
    std::array<TableSwitch*, 5> gears{};
    engine::AudioSource* gearUpSpeaker = nullptr;  ///< child "gearUpSpeaker"
    int gear = 0;                                  ///< gear shown, 0 = neutral

    void Awake() override;

    /// Lamps 1 ... g lit, the others dark.
    void SetGear(int g, bool playSound);
    engine::Vector3 GetSwitchPosition(int i) const;
    void Glow(int i, bool g);
};
