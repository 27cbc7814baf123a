#pragma once
// The app's first scene: shows the game's title card while its animation plays and, when the
// animation ends, replaces itself with the loading scene at once. The start-up scene runner steps it
// once per frame (Update); the scene sets how long its animation lasts.

#include "engine/core/Component.h"

class SplashScreen : public engine::Component {
public:
    float length = 2.0f;  ///< s the splash animation plays (scene)

    /// One frame of the splash animation: the title card fades in and out over length.
    void Update(float deltaTime);
    /// The end of the splash animation: the loading scene replaces this one.
    void AnimationEnded();

private:
    float time = 0.0f;  ///< s into the animation
    bool ended = false;
};
