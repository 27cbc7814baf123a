#pragma once
// Registers the table's element types, with their scene-set fields, for scene files. The app calls it
// on ComponentRegistry::Global() before loading the table scene; tests call it on their own registry.

namespace engine {
class ComponentRegistry;
}  // namespace engine

void RegisterTableComponents(engine::ComponentRegistry& registry);
