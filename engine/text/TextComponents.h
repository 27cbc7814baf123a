#pragma once
// Registers the text layer's scene types ("TextMesh").

namespace engine {

class ComponentRegistry;

class TextComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
