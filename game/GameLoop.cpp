#include "game/GameLoop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "table/TableComponents.h"
#include "text/TextComponents.h"

void GameLoop::RegisterComponents(engine::ComponentRegistry& registry) {
    RegisterGameComponents(registry);
}

GameLoop::GameLoop(const std::string& scenePath) {
    static const bool registered = [] {
        RegisterComponents(engine::ComponentRegistry::Global());
        return true;
    }();
    (void)registered;
    scene = engine::SceneLoader::LoadFile(scenePath);
}

GameLoop::~GameLoop() = default;

void GameLoop::Start() {
    scene->Start();
    game = Game::instance;
}

void GameLoop::Frame(float frameSeconds) {
    engine::Time::BeginFrame(frameSeconds);
    engine::Input::BeginFrame(engine::Screen::Width(), engine::Screen::Height());
    engine::AudioSource::UpdateAll(frameSeconds);
    for (bool focused : engine::Input::FocusChanges()) {
        game->OnApplicationFocus(focused);
    }
    game->Update();
    const int steps = clock.Advance(frameSeconds);
    for (int i = 0; i < steps; ++i) {
        game->FixedUpdate();
    }
}
