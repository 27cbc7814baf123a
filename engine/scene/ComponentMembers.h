#pragma once
// What animation data may reach in a component class: methods that animation events and timeline
// signals call by name, and numeric fields that clips animate. One process-wide table keyed by the C++
// class, because both are facts of the class, not of a registry; ComponentTypeBuilder fills it while
// types are registered (Method(...), and every float, int, bool, vector or colour Field(...)).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

/// The argument an animation event or a timeline signal carries; a method takes the one its
/// signature asks for (none, int, float or string).
struct EventArgument {
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class ComponentMembers {
public:
    using Method = std::function<void(Component&, const EventArgument&)>;
    /// Writes count (1-4) floats into a field; ints round, bools are value >= 0.5.
    using FieldWriter = std::function<void(Component&, const float* values)>;
    /// Reads the field's current value into up to 4 floats.
    using FieldReaderFn = std::function<void(const Component&, float* values)>;

    struct AnimatedField {
        int count = 1;          ///< floats in the value, 1-4
        bool discrete = false;  ///< bools and ints: never blended halfway
        FieldWriter write;
        FieldReaderFn read;
    };

    struct ClassMembers {
        std::string typeName;  ///< the registered name ("MenuButton")
        std::map<std::string, Method, std::less<>> methods;
        std::map<std::string, AnimatedField, std::less<>> fields;
    };

    /// The class table of every component type registered so far.
    static ComponentMembers& Global();

    ClassMembers& Of(std::type_index type) { return classes[type]; }
    /// The members of component's dynamic class, or nullptr when none were registered.
    const ClassMembers* Find(const Component& component) const;

    /// The named method of component's class, or nullptr.
    const Method* FindMethod(const Component& component, std::string_view name) const;

private:
    std::map<std::type_index, ClassMembers> classes;
};

}  // namespace engine
