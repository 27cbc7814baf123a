#pragma once
// Registers the scene component types of the controller, the cameras and the HUD under their class
// names ("Game", "Hud", "MainCamera", ...). The app calls it before loading the table scene; tests call
// it on their own registry.

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
