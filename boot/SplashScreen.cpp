/*
 * Ends the splash scene by loading the scene named Loader in its place.
 */
#include "boot/SplashScreen.h"

#include "engine/scene/SceneManager.h"

void SplashScreen::AnimationEnded() {
    engine::SceneManager::LoadScene("Loader");
}
