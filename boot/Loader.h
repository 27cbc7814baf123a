#pragma once
// The loading scene: a spinner turns while the table scene loads in the background; the table
// replaces this scene once it is loaded and this scene has been on screen for at least 3.6 s. The
// start-up scene runner steps it once per frame (Update).

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class SceneLoadOperation;
}

class Loader : public engine::Component {
public:
    static constexpr float LOAD_DELAY = 1.0f;    ///< s before the background load starts
    static constexpr float MIN_SHOWN = 3.6f;     ///< s the loading scene stays at least
    static constexpr float SPIN_SPEED = 100.0f;  ///< degrees per second about the local y axis

    std::shared_ptr<engine::SceneLoadOperation> asyncLoad;  ///< the background load of "Table"
    bool sceneLoaded = false;                               ///< the load waits only for its activation
    float time = 0.0f;                                      ///< s since the scene started

    /// Sets time to 0 and starts the waiting routine.
    void Start() override;
    /// One frame: the spinner, the waiting routine and the switch to the table.
    void Update(float deltaTime);

private:
    /// The waiting routine, resumed once per frame: wait, start the load, wait for it.
    void LoadNextScene(float deltaTime);

    float waited = 0.0f;  ///< s the routine has waited before starting the load
};
