#include "table/TableHitSwitchGroup.h"

#include "engine/core/Object.h"
#include "table/TableHitSwitch.h"

void TableHitSwitchGroup::Awake() {
    switches = GetObject().GetComponentsInChildren<TableHitSwitch>();
}

void TableHitSwitchGroup::ManagedUpdate() {
    for (TableHitSwitch* s : switches) {
        s->ManagedUpdate();
    }
}

void TableHitSwitchGroup::SwitchOn(int i, bool playSound) {
    switches.at(i)->SwitchOn(playSound);
}

void TableHitSwitchGroup::SwitchOff() {
    for (TableHitSwitch* s : switches) {
        s->SwitchOff();
    }
}

void TableHitSwitchGroup::Blink() {
    for (TableHitSwitch* s : switches) {
        s->Blink();
    }
}

void TableHitSwitchGroup::SetGlowToSwitched() {
    for (TableHitSwitch* s : switches) {
        s->SetGlowToSwitched();
    }
}

void TableHitSwitchGroup::Glow(bool g) {
    for (TableHitSwitch* s : switches) {
        s->Glow(g);
    }
}

void TableHitSwitchGroup::Save(ValueWriter& writer) const {
    for (const TableHitSwitch* s : switches) {
        s->Save(writer);
    }
}

bool TableHitSwitchGroup::Load(ValueReader& reader) {
    for (TableHitSwitch* s : switches) {
        if (!s->Load(reader)) {
            return false;
        }
    }
    return true;
}
