#include "boot/BootComponents.h"

#include "boot/Loader.h"
#include "boot/SplashScreen.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterBootComponents(engine::ComponentRegistry& registry) {
    registry.Register<SplashScreen>("SplashScreen").Field("length", &SplashScreen::length);
    registry.Register<Loader>("Loader");
}
