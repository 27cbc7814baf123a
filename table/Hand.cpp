#include "table/Hand.h"

#include <cmath>

#include "engine/render/Material.h"
#include "game/Game.h"

engine::Color Hand::glowColor{0.0f, 0.0f, 0.0f, 1.0f};
std::shared_ptr<engine::Material> Hand::sharedMaterial;

void Hand::Awake() {
    tilt = std::fabs(tilt);
    if (side == LEFT) {
        minAngle = -tilt;
        maxAngle = 0.0f;
    } else {
        minAngle = 0.0f;
        maxAngle = tilt;
    }
}

void Hand::Start() {
    touch = false;
    lastTouch = false;
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Hand::ManagedFixedUpdate() {}

void Hand::Pause() {
    if (paused) {
        return;
    }
    paused = true;
}

void Hand::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
}
