/*
 * Stores component types and section readers by name for scene loading; lookups return nullptr for
 * unknown names.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::string name, ComponentType::Factory factory) {
    // name is copied here because it is still needed as the map key below.
    auto type = std::make_unique<ComponentType>(name, std::move(factory));
    ComponentType& added = *type;
    // Replacing a type destroys the old one, so pointers Find returned for it become invalid.
    types[std::move(name)] = std::move(type);
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

void ComponentRegistry::RegisterSection(std::string key, SectionReader reader) {
    sections[std::move(key)] = std::move(reader);
}

const ComponentRegistry::SectionReader* ComponentRegistry::FindSection(std::string_view key) const {
    auto it = sections.find(key);
    return it == sections.end() ? nullptr : &it->second;
}

}  // namespace engine
