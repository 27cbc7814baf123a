/*
 * Binds the start-up components' type names to their classes and exposes AnimationEnded so that
 * animation events can call it.
 */
#include "boot/BootComponents.h"

#include "boot/Loader.h"
#include "boot/SplashScreen.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterBootComponents(engine::ComponentRegistry& registry) {
    registry.Register<SplashScreen>("SplashScreen").Method("AnimationEnded", &SplashScreen::AnimationEnded);
    registry.Register<Loader>("Loader");
}
