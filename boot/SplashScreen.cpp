#include "boot/SplashScreen.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"

void SplashScreen::Update(float deltaTime) {
    if (ended) {
        return;
    }
    time += deltaTime;
    // The card grows in over the first fifth and stays until the end.
    const float grow = std::clamp(time / (0.2f * length), 0.0f, 1.0f);
    GetTransform().SetLocalScale(engine::Vector3(0.8f + 0.2f * grow));
    if (time >= length) {
        ended = true;
        AnimationEnded();
    }
}

void SplashScreen::AnimationEnded() {
    engine::SceneManager::LoadScene("Loader");
}
