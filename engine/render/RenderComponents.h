#pragma once
// Registers the render components ("Camera", "Light", "MeshRenderer") and the scene sections
// "materials" (named shared materials) and "render" ({"ambientLight": [r, g, b]}) with a registry.
// The app calls it at start-up; tests call it on their own registry.

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
