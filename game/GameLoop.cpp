#include "game/GameLoop.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/TextComponents.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "game/PlayStats.h"
#include "table/TableComponents.h"
#include "text/TextComponents.h"

void GameLoop::RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterTextComponents(registry);
    RegisterGameComponents(registry);
    RegisterTableComponents(registry);
    RegisterLocalizationComponents(registry);
}

GameLoop::GameLoop(const std::string& scenePath, engine::ApplicationOptions options)
    : runner(std::move(options)) {
    static const bool registered = [] {
        RegisterComponents(engine::ComponentRegistry::Global());
        return true;
    }();
    (void)registered;
    scene = engine::SceneLoader::LoadFile(scenePath);
}

GameLoop::~GameLoop() {
    scene.reset();  // the scene's components go before the runner closes the window and the sound
}

bool GameLoop::Start() {
    if (!runner.Start()) {
        return false;
    }
    PlayStats::Get().Clear();
    scene->Start();
    game = Game::instance;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*scene);
    engine::AnimationSystem& animation = engine::AnimationSystem::Of(*scene);
    runner.SetFrameCallback([this, &animation] {
        game->Update();
        animation.Update(engine::Time::DeltaTime());
        watch.AfterFrame(*game);
        if (frameHook) {
            frameHook();
        }
        if (!lastFramePath.empty() && !lastFrameSaved && IsLastFrame()) {
            runner.RequestScreenshot(lastFramePath);  // taken once this frame is rendered
            lastFrameSaved = true;
        }
    });
    runner.SetPhysicsCallback([this] {
        game->FixedUpdate();
        ++physicsSteps;
    });
    runner.SetPhysicsStep([this, &world](float) {
        world.Step();
        watch.AfterStep(*game);
    });
    runner.SetFocusCallback([this](bool focused) { game->OnApplicationFocus(focused); });
    return true;
}

bool GameLoop::Frame() {
    return runner.RunFrame();
}

void GameLoop::Run() {
    runner.Run();
}

bool GameLoop::IsLastFrame() const {
    const engine::ApplicationOptions& options = runner.Options();
    return (options.maxFrames > 0 && engine::Time::FrameCount() >= options.maxFrames) ||
           (options.maxSeconds > 0 && engine::Time::TimeSinceStart() >= options.maxSeconds);
}
