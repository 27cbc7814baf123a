/*
 * Holds one shared material per name in a map built on first use; Find returns null for an unknown
 * name.
 */
#include "engine/render/MaterialLibrary.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Material>>& Materials() {
    static std::map<std::string, std::shared_ptr<Material>> materials;
    return materials;
}

}  // namespace

void MaterialLibrary::Add(const std::string& name, std::shared_ptr<Material> material) {
    // Written before the move empties the pointer; material must not be null.
    material->name = name;
    Materials()[name] = std::move(material);
}

std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name) {
    auto found = Materials().find(name);
    return found != Materials().end() ? found->second : nullptr;
}

void MaterialLibrary::Clear() {
    Materials().clear();
}

}  // namespace engine
