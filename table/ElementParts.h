#pragma once
// How the table elements find their parts at set-up: a component on a named direct child (speakers,
// lights, hats), and playing a speaker that may be missing.

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

class ElementParts {
public:
    /// The T on the direct child called name, or none when there is no such child or component.
    template <class T>
    static T* Child(const engine::Object& object, std::string_view name) {
        const engine::Object* child = object.FindChild(name);
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }
    /// Plays source unless it is missing.
    static void Play(engine::AudioSource* source) {
        if (source != nullptr) {
            source->Play();
        }
    }
};
