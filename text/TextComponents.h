#pragma once
// Registers the text module's scene component types ("LocalizedText") for scene files.

namespace engine {
class ComponentRegistry;
}

void RegisterLocalizationComponents(engine::ComponentRegistry& registry);
