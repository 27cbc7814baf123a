#include "table/Bumper.h"

#include "engine/core/Object.h"
#include "game/Game.h"

void Bumper::Awake() {
    const engine::Object* axis = GetObject().Parent();
    minWorldPosition = axis != nullptr ? axis->GetTransform().Position() : GetTransform().Position();
}

void Bumper::Start() {
    if (Game::instance != nullptr) {
        Game::instance->AddPausable(this);
    }
}

void Bumper::ManagedFixedUpdate() {}

void Bumper::Pause() {
    if (paused) {
        return;
    }
    paused = true;
}

void Bumper::Resume() {
    if (!paused) {
        return;
    }
    paused = false;
}
