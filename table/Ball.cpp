#include "table/Ball.h"

#include "engine/core/Object.h"
#include "game/Game.h"

void Ball::Awake() {
    startPosition = GetTransform().Position();
    sqrMaxVelocity = 324.0f;
}

void Ball::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Ball::ManagedFixedUpdate() {}

void Ball::UpdateEngine() {}

void Ball::Pause() {
    if (paused) {
        return;
    }
    paused = true;
}

void Ball::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
}
