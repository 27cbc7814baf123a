#pragma once
// Materials shared by name: a scene's "materials" section fills it, and renderers that name a material
// share the one instance (all flippers glow together when the game changes their material).

#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace engine {

class MaterialLibrary {
public:
    /// Adds or replaces a named material.
    static void Add(const std::string& name, std::shared_ptr<Material> material);
    /// The named material, or none.
    static std::shared_ptr<Material> Find(const std::string& name);
    /// Forgets every material (renderers keep theirs).
    static void Clear();
};

}  // namespace engine
