/*
 * Handles a row of lamps as one unit, with the index given by the order Awake finds them in. Most
 * calls simply go to each lamp; the flips instead rewrite the lamps' logical states directly and
 * then refresh the lights from them.
 */
#include "table/TableSwitchGroup.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "persistence/SaveArchive.h"
#include "table/ElementParts.h"
#include "table/TableSwitch.h"

void TableSwitchGroup::Awake() {
    switches = GetObject().GetComponentsInChildren<TableSwitch>();
    switchSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "switchSpeaker");
}

bool TableSwitchGroup::SwitchOn(int i, bool playSound) {
    // A newly lit lamp plays its own sound and the group's; one that was already lit plays
    // neither.
    const bool lit = switches.at(i)->SwitchOn(playSound);
    if (lit && playSound) {
        PlaySwitchSound();
    }
    return lit;
}

void TableSwitchGroup::SwitchOn(int from, int to) {
    // With five lamps, from 1 and to 3 leave lamp 0 alone, light 1 and 2 and darken 3 and 4. Lamps
    // already lit stay silent. The second argument's type picks the overload: a bool means sound,
    // an int means this range.
    for (int i = 0; i < static_cast<int>(switches.size()); ++i) {
        if (i >= to) {
            switches[i]->SwitchOff();
        } else if (i >= from) {
            switches[i]->SwitchOn(true);
        }
    }
}

void TableSwitchGroup::SwitchOff(int i) {
    switches.at(i)->SwitchOff();
}

void TableSwitchGroup::SwitchOff() {
    for (TableSwitch* s : switches) {
        s->SwitchOff();
    }
}

void TableSwitchGroup::Glow(int i, bool g) {
    switches.at(i)->Glow(g);
}

void TableSwitchGroup::Glow(bool g) {
    for (TableSwitch* s : switches) {
        s->Glow(g);
    }
}

void TableSwitchGroup::SetGlowToSwitched() {
    for (TableSwitch* s : switches) {
        s->SetGlowToSwitched();
    }
}

void TableSwitchGroup::Blink() {
    for (TableSwitch* s : switches) {
        s->Blink();
    }
}

void TableSwitchGroup::BlinkIfSwitched() {
    for (TableSwitch* s : switches) {
        s->BlinkIfSwitched();
    }
}

void TableSwitchGroup::PlaySwitchSound() {
    ElementParts::Play(switchSpeaker);
}

bool TableSwitchGroup::AllSwitchedOn() const {
    // An empty row counts as all on.
    return std::all_of(switches.begin(), switches.end(), [](const TableSwitch* s) { return s->switched; });
}

void TableSwitchGroup::FlipRight() {
    // On an empty row back() is undefined and size() - 1 would wrap to a huge index.
    if (switches.empty()) {
        return;
    }
    const bool last = switches.back()->switched;
    // Runs from the end so each lamp reads its neighbour before that one is overwritten: on, off,
    // off, on becomes on, on, off, off.
    for (std::size_t i = switches.size() - 1; i > 0; --i) {
        switches[i]->switched = switches[i - 1]->switched;
    }
    switches.front()->switched = last;
    // The loop changed states only; this shows them and also ends any half-finished blink.
    SetGlowToSwitched();
}

void TableSwitchGroup::FlipLeft() {
    if (switches.empty()) {
        return;
    }
    const bool first = switches.front()->switched;
    // Runs upwards for the same reason: on, off, off, on becomes off, off, on, on.
    for (std::size_t i = 0; i + 1 < switches.size(); ++i) {
        switches[i]->switched = switches[i + 1]->switched;
    }
    switches.back()->switched = first;
    SetGlowToSwitched();
}

engine::Vector3 TableSwitchGroup::GetSwitchPosition(int i) const {
    return switches.at(i)->GetTransform().Position();
}

void TableSwitchGroup::SaveRecord(SaveArchive& a) {
    for (TableSwitch* s : switches) {
        s->SaveRecord(a);
    }
}
