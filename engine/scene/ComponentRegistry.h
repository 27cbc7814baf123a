#pragma once
// The component types and top-level sections that scene files may use. Each module registers its
// types once at start-up, by class name, with its scene-set fields:
//
//     registry.Register<Ball>("Ball").Field("maxSpeed", &Ball::maxSpeed).Field("target", &Ball::target);
//
// Registration is explicit (a RegisterXComponents(ComponentRegistry&) function per module, called by
// the app and by tests) because static-library self-registration is silently dropped by the linker.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/ComponentType.h"

namespace engine {

class Scene;

class ComponentRegistry {
public:
    /// Reads a top-level key of a scene file other than "objects" (e.g. "physics").
    using SectionReader = std::function<void(Scene&, const nlohmann::json&, const std::string& file)>;

    /// The process-wide registry the app fills at start-up and SceneLoader uses by default.
    static ComponentRegistry& Global();

    /// Registers (or replaces) type T under name, made by its default constructor.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        return Register<T>(std::move(name), [] { return std::make_unique<T>(); });
    }
    /// Registers (or replaces) type T under name with a factory.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name, std::function<std::unique_ptr<T>()> make) {
        ComponentType& type =
            Add(std::move(name), [make = std::move(make)]() -> std::unique_ptr<Component> { return make(); });
        return ComponentTypeBuilder<T>(type);
    }

    /// The type registered under name, or nullptr.
    const ComponentType* Find(std::string_view name) const;
    /// Registers (or replaces) the reader of a top-level section.
    void RegisterSection(std::string key, SectionReader reader);
    const SectionReader* FindSection(std::string_view key) const;

private:
    ComponentType& Add(std::string name, ComponentType::Factory factory);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
    std::map<std::string, SectionReader, std::less<>> sections;
};

}  // namespace engine
