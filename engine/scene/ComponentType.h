#pragma once
// One component type known to scene files: its registered name, how to make one, and the fields a
// scene may set. Built through ComponentRegistry::Register<T>(name).Field(...).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/ComponentMembers.h"
#include "engine/scene/FieldReader.h"

namespace engine {

class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldSetter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;

    ComponentType(std::string nameIn, Factory factoryIn)
        : name(std::move(nameIn)), factory(std::move(factoryIn)) {}

    const std::string& Name() const { return name; }
    std::unique_ptr<Component> Create() const { return factory(); }
    bool HasField(const std::string& field) const { return fields.count(field) != 0; }
    /// Field names in registration order.
    const std::vector<std::string>& FieldNames() const { return fieldOrder; }
    /// Reads one field of a component of this type; context names the field for errors.
    void ReadField(Component& component, const std::string& field, const nlohmann::json& value,
                   FieldContext& context) const;

    void AddField(std::string field, FieldSetter setter);

private:
    std::string name;
    Factory factory;
    std::map<std::string, FieldSetter, std::less<>> fields;
    std::vector<std::string> fieldOrder;
};

/// The typed face of a ComponentType while it is being registered.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& typeIn) : type(typeIn) {
        ComponentMembers::Global().Of(std::type_index(typeid(T))).typeName = type.Name();
    }

    /// A scene-set field stored in a member; the member's type picks the JSON reader (FieldReader.h).
    template <class M, class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Field(std::string name, M C::*member) {
        Animated(name, member);
        type.AddField(std::move(name),
                      [member](Component& component, const nlohmann::json& value, FieldContext& context) {
                          FieldReader<M>::Read(value, static_cast<T&>(component).*member, context);
                      });
        return *this;
    }

    /// A member that clips may animate without being scene-set ("<Type>.<name>" in a clip). Numbers,
    /// bools, vectors and colours; other member types are ignored.
    template <class M, class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Animated(const std::string& name, M C::*member) {
        constexpr bool isVector =
            std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4>;
        if constexpr (std::is_arithmetic_v<M> || isVector) {
            ComponentMembers::AnimatedField field;
            if constexpr (isVector) {
                field.count = M::length();
            }
            field.discrete = std::is_integral_v<M>;
            field.write = [member](Component& component, const float* values) {
                M& out = static_cast<T&>(component).*member;
                if constexpr (std::is_same_v<M, bool>) {
                    out = values[0] >= 0.5f;
                } else if constexpr (std::is_integral_v<M>) {
                    out = static_cast<M>(values[0] < 0.0f ? values[0] - 0.5f : values[0] + 0.5f);
                } else if constexpr (std::is_floating_point_v<M>) {
                    out = static_cast<M>(values[0]);
                } else {
                    for (int i = 0; i < M::length(); ++i) {
                        out[i] = values[i];
                    }
                }
            };
            field.read = [member](const Component& component, float* values) {
                const M& in = static_cast<const T&>(component).*member;
                if constexpr (std::is_same_v<M, bool>) {
                    values[0] = in ? 1.0f : 0.0f;
                } else if constexpr (std::is_arithmetic_v<M>) {
                    values[0] = static_cast<float>(in);
                } else {
                    for (int i = 0; i < M::length(); ++i) {
                        values[i] = in[i];
                    }
                }
            };
            ComponentMembers::Global().Of(std::type_index(typeid(T))).fields[name] = std::move(field);
        }
        return *this;
    }

    /// A method that animation events and timeline signals may call by name: void(), void(int),
    /// void(float) or void(std::string) (by value or const reference).
    template <class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Method(const std::string& name,
                                                                  void (C::*method)()) {
        ComponentMembers::Global().Of(std::type_index(typeid(T))).methods[name] =
            [method](Component& component, const EventArgument&) { (static_cast<T&>(component).*method)(); };
        return *this;
    }
    template <class C, class A>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Method(const std::string& name,
                                                                  void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        ComponentMembers::Global().Of(std::type_index(typeid(T))).methods[name] =
            [method](Component& component, const EventArgument& argument) {
                T& self = static_cast<T&>(component);
                if constexpr (std::is_same_v<Arg, std::string>) {
                    (self.*method)(argument.stringValue);
                } else if constexpr (std::is_floating_point_v<Arg>) {
                    (self.*method)(static_cast<Arg>(argument.floatValue));
                } else {
                    static_assert(std::is_integral_v<Arg>, "event arguments are int, float or string");
                    (self.*method)(static_cast<Arg>(argument.intValue));
                }
            };
        return *this;
    }

    /// A field read by custom code (shapes, anything that is not a plain member).
    ComponentTypeBuilder& Custom(std::string name,
                                 std::function<void(T&, const nlohmann::json&, FieldContext&)> read) {
        type.AddField(std::move(name),
                      [read = std::move(read)](Component& component, const nlohmann::json& value,
                                               FieldContext& context) {
                          read(static_cast<T&>(component), value, context);
                      });
        return *this;
    }

    ComponentType& Type() const { return type; }

private:
    ComponentType& type;
};

}  // namespace engine
