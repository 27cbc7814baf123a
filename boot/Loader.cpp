/*
 * Runs the loading screen as a per-frame routine: wait a second, start a held background load,
 * watch its progress, and permit activation once the load and the minimum display time are both
 * done.
 */
#include "boot/Loader.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneManager.h"

namespace {
constexpr float HELD_LOAD_DONE = 0.9f;  // the progress at which a held-back load is complete
}

void Loader::Start() {
    time = 0.0f;
    waited = 0.0f;
    sceneLoaded = false;
    asyncLoad.reset();
}

void Loader::LoadNextScene(float deltaTime) {
    if (sceneLoaded) {
        return;
    }
    if (!asyncLoad) {
        waited += deltaTime;
        if (waited < LOAD_DELAY) {
            return;
        }
        asyncLoad = engine::SceneManager::LoadSceneAsync("Table");
        // Without the hold the table could appear before MIN_SHOWN has passed.
        asyncLoad->allowSceneActivation = false;
        return;
    }
    if (asyncLoad->Progress() >= HELD_LOAD_DONE) {
        sceneLoaded = true;
    }
}

void Loader::Update(float deltaTime) {
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(
        transform.LocalRotation() *
        glm::angleAxis(glm::radians(SPIN_SPEED * deltaTime), engine::Vector3(0.0f, 1.0f, 0.0f)));
    time += deltaTime;
    // Checked before the routine runs, so a load found complete in this frame is activated in the
    // next one at the earliest.
    if (time >= MIN_SHOWN && sceneLoaded) {
        asyncLoad->allowSceneActivation = true;
    }
    LoadNextScene(deltaTime);  // the waiting routine resumes after the frame's own work
}
