#pragma once
// An ordered row of lamps (every TableSwitch under the group object, in hierarchy order) with a shared
// sound; rotates its lit states left or right when the player changes lanes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class AudioSource;
}  // namespace engine
class SaveArchive;

class TableSwitch;

class TableSwitchGroup : public engine::Component {
public:
    std::vector<TableSwitch*> switches;
    engine::AudioSource* switchSpeaker = nullptr;  ///< optional child "switchSpeaker"

    void Awake() override;

    bool SwitchOn(int i, bool playSound);
    /// Lights lamps from <= index < to, darkens those from to on; lamps below from stay as they are.
    void SwitchOn(int from, int to);
    void SwitchOff(int i);
    void SwitchOff();
    void Glow(int i, bool g);
    void Glow(bool g);
    void SetGlowToSwitched();
    void Blink();
    void BlinkIfSwitched();
    void PlaySwitchSound();
    bool AllSwitchedOn() const;
    /// Rotates the lit states one place towards the higher index (the last wraps to 0).
    void FlipRight();
    /// Rotates the lit states one place towards index 0 (index 0 wraps to the last).
    void FlipLeft();
    engine::Vector3 GetSwitchPosition(int i) const;

    /// Saved-game record: each lamp's record, in index order.
    void SaveRecord(SaveArchive& archive);
};
