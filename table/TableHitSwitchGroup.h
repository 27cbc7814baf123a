#pragma once
// The row of the six NITROS targets (every TableHitSwitch under the group object, in hierarchy order).

#include <vector>

#include "engine/core/Component.h"

class TableHitSwitch;
class SaveArchive;

class TableHitSwitchGroup : public engine::Component {
public:
    std::vector<TableHitSwitch*> switches;

    void Awake() override;

    /// Frame hook of every target, called by Game in every state.
    void ManagedUpdate();
    void SwitchOn(int i, bool playSound);
    void SwitchOff();
    void Blink();
    void SetGlowToSwitched();
    void Glow(bool g);

    /// Saved-game record: each target's record, in index order.
    void SaveRecord(SaveArchive& archive);
};
