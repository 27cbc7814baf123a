#pragma once
// Registers the text layer's scene types ("TextMesh").

namespace engine {

class ComponentRegistry;

void RegisterTextComponents(ComponentRegistry& registry);

}  // namespace engine
