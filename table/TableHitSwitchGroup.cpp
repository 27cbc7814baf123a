/*
 * Passes calls on to the targets found below this object in Awake. Their order in that list is the
 * index for SwitchOn and also the order of the saved records.
 */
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
    // at() throws for an index outside the row, a negative one included.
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

void TableHitSwitchGroup::SaveRecord(SaveArchive& a) {
    // No count is stored, so a save fits only a group with the same number of targets.
    for (TableHitSwitch* s : switches) {
        s->SaveRecord(a);
    }
}
