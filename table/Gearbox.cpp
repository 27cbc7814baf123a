/*
 * Shows a gear by lighting that many lamps from the first. Awake must have filled the lamp array
 * before the other methods run.
 */
#include "table/Gearbox.h"

#include <string>

#include "engine/core/Object.h"
#include "table/ElementParts.h"
#include "table/TableSwitch.h"

void Gearbox::Awake() {
    for (std::size_t k = 0; k < gears.size(); ++k) {
        gears[k] = &GetObject().FindRequired(std::to_string(k + 1)).RequireComponent<TableSwitch>();
    }
    gearUpSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "gearUpSpeaker");
}

void Gearbox::SetGear(int g, bool playSound) {
    gear = g;
    for (int k = 0; k < static_cast<int>(gears.size()); ++k) {
        // Index k is lamp k + 1: gear 3 lights indices 0 to 2, and gear 0 darkens all.
        gears[k]->switched = k < g;
        gears[k]->Glow(k < g);
    }
    if (playSound) {
        ElementParts::Play(gearUpSpeaker);
    }
}

engine::Vector3 Gearbox::GetSwitchPosition(int i) const {
    // i counts from 0; at() throws outside 0 to 4.
    return gears.at(i)->GetTransform().Position();
}

void Gearbox::Glow(int i, bool g) {
    gears.at(i)->Glow(g);
}
