#pragma once
// One component type known to scene files: its registered name, how to make one, and the fields a
// scene may set. Built through ComponentRegistry::Register<T>(name).Field(...).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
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
    explicit ComponentTypeBuilder(ComponentType& typeIn) : type(typeIn) {}

    /// A scene-set field stored in a member; the member's type picks the JSON reader (FieldReader.h).
    template <class M, class C>
    requires std::is_base_of_v<C, T> ComponentTypeBuilder& Field(std::string name, M C::*member) {
        type.AddField(std::move(name),
                      [member](Component& component, const nlohmann::json& value, FieldContext& context) {
                          FieldReader<M>::Read(value, static_cast<T&>(component).*member, context);
                      });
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
