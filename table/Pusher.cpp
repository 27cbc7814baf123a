#include "table/Pusher.h"

#include "engine/core/Object.h"
#include "game/Game.h"

void Pusher::Awake() {
    const engine::Object* axis = GetObject().Parent();
    const engine::Transform& frame = axis != nullptr ? axis->GetTransform() : GetTransform();
    minWorldPosition = frame.TransformPoint(engine::Vector3(0.0f, 0.0f, PULL_DEPTH));
    maxWorldPosition = frame.TransformPoint(engine::Vector3(0.0f));
}

void Pusher::Start() {
    touch = false;
    lastTouch = false;
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Pusher::ManagedFixedUpdate() {}

void Pusher::Pause() {
    if (paused) {
        return;
    }
    paused = true;
}

void Pusher::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
}
