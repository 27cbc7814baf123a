#pragma once
// A clip curve tied to the object and component it animates, found once when an animator or a
// timeline player binds its clips; writing a value then costs no look-up. Also the method an event
// or a signal calls, found among the components of one object.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Object;
class MeshRenderer;

class PropertyBinding {
public:
    /// Finds what curve animates under root; throws std::runtime_error naming owner, the path and
    /// the property when the object, the component or the field is missing.
    static PropertyBinding Bind(Object& root, const ClipCurve& curve, const std::string& owner);

    /// Writes count floats (the curve's) to the property.
    void Write(const float* values) const;
    /// Reads the property's current value (blends start from it).
    void Read(float* values) const;

    /// Same object and property: two clips animating it blend into one value.
    bool SameTarget(const PropertyBinding& other) const;
    AnimatedProperty Kind() const { return kind; }
    int Count() const { return count; }
    /// Never blended halfway (active flags, ints, bools).
    bool Discrete() const { return discrete; }

private:
    Object* object = nullptr;
    AnimatedProperty kind = AnimatedProperty::POSITION;
    int count = 3;
    bool discrete = false;
    Component* component = nullptr;                          // FIELD and MATERIAL_COLOR
    const ComponentMembers::AnimatedField* field = nullptr;  // FIELD
    std::string colorProperty;                               // MATERIAL_COLOR
};

/// A method bound to the component that has it.
struct BoundMethod {
    Component* component = nullptr;
    const ComponentMembers::Method* method = nullptr;

    void Call(const EventArgument& argument) const { (*method)(*component, argument); }
};

/// The first component of object (in order) whose class registered a method of that name, or an
/// unbound method when none did.
BoundMethod FindMethod(const Object& object, std::string_view name);

}  // namespace engine
