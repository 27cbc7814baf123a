#pragma once
// Registers the start-up scenes' component types (SplashScreen, Loader) with a scene registry.

namespace engine {
class ComponentRegistry;
}

void RegisterBootComponents(engine::ComponentRegistry& registry);
