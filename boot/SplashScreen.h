#pragma once
// The app's first scene: shows the game's title card while its animation plays (the card's animator,
// assets/anim/splash.json) and, when the animation ends, replaces itself with the loading scene at
// once. The animation's last event calls AnimationEnded.

#include "engine/core/Component.h"

class SplashScreen : public engine::Component {
public:
    /// The end of the splash animation: the loading scene replaces this one.
    void AnimationEnded();
};
