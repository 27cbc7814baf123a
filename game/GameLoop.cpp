/*
 * Builds a run in one of two ways: directly from a table scene that it loads and owns, or through
 * start-up scenes held by the scene manager. Both ways meet in StartTable, which takes the
 * controller from Game::instance and replaces the runner's callbacks, so from then on each frame
 * drives the game. Construction must come first, then Start, then Frame or Run. The game pointer
 * stays null until the table starts, which is how callers tell the two phases apart.
 */
#include "game/GameLoop.h"

#include "boot/BootComponents.h"
#include "boot/Loader.h"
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
#include "engine/scene/SceneManager.h"
#include "engine/text/TextComponents.h"
#include "game/Game.h"
#include "game/GameComponents.h"
#include "game/PlayStats.h"
#include "table/TableComponents.h"
#include "text/TextComponents.h"

// Has to run before a scene is loaded, because the loader creates components from the registered
// types.
void GameLoop::RegisterComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterTextComponents(registry);
    RegisterGameComponents(registry);
    RegisterTableComponents(registry);
    RegisterLocalizationComponents(registry);
    RegisterBootComponents(registry);
}

GameLoop::GameLoop(const std::string& scenePath, engine::ApplicationOptions options, bool withStartUpScenes)
    : runner(std::move(options)), startUpScenes(withStartUpScenes), tablePath(scenePath) {
    // A function-local static runs its initialiser once per process, so building several loops
    // does not register the types twice.
    static const bool registered = [] {
        RegisterComponents(engine::ComponentRegistry::Global());
        return true;
    }();
    (void)registered;
    // With start-up scenes this pointer stays null for the whole run, and Scene and the destructor
    // rely on that.
    if (!startUpScenes) {
        scene = engine::SceneLoader::LoadFile(scenePath);
    }
}

GameLoop::~GameLoop() {
    scene.reset();  // the scene's components go before the runner closes the window and the sound
    if (startUpScenes) {
        // The manager's scenes are static state that would otherwise outlive this loop and its
        // runner.
        engine::SceneManager::Reset();
    }
}

engine::Scene& GameLoop::Scene() {
    // During start-up the result changes as scenes replace each other, so a reference should not
    // be kept across frames.
    return scene ? *scene : *engine::SceneManager::ActiveScene();
}

bool GameLoop::Start() {
    // Nothing else is touched when the runner cannot start.
    if (!runner.Start()) {
        return false;
    }
    PlayStats::Get().Clear();
    if (startUpScenes) {
        engine::SceneManager::RegisterScene("Splash", engine::SceneLoader::AssetPath("scenes/splash.json"));
        engine::SceneManager::RegisterScene("Loader", engine::SceneLoader::AssetPath("scenes/loader.json"));
        engine::SceneManager::RegisterScene("Table", tablePath);
        engine::SceneManager::LoadScene("Splash");
        runner.SetFrameCallback([this] { StartUpFrame(); });
        return true;
    }
    // The scene starts first because StartTable reads Game::instance.
    scene->Start();
    StartTable(*scene);
    return true;
}

void GameLoop::StartUpFrame() {
    engine::SceneManager::Update();
    // Fetched after the manager's update, which may have swapped the scene.
    engine::Scene& active = *engine::SceneManager::ActiveScene();
    if (active.FindComponent<Game>() != nullptr) {
        StartTable(active);  // the table replaced the loading scene: its frames begin with the next
        ScreenshotIfLast();
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    engine::AnimationSystem::Of(active).Update(deltaTime);  // the splash card's animation
    if (Loader* loader = active.FindComponent<Loader>()) {
        loader->Update(deltaTime);
    }
    ScreenshotIfLast();
}

void GameLoop::ScreenshotIfLast() {
    // The flag limits this to one request, even if further frames also meet the limit.
    if (!lastFramePath.empty() && !lastFrameSaved && IsLastFrame()) {
        runner.RequestScreenshot(lastFramePath);  // taken once this frame is rendered
        lastFrameSaved = true;
    }
}

void GameLoop::StartTable(engine::Scene& table) {
    game = Game::instance;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(table);
    engine::AnimationSystem& animation = engine::AnimationSystem::Of(table);
    // The callbacks hold references to the table's animation system and physics world, so the
    // table must stay alive as long as the runner calls them. The watch and the hook run after the
    // game and its animations, and so see the finished frame.
    runner.SetFrameCallback([this, &animation] {
        game->Update();
        animation.Update(engine::Time::DeltaTime());
        watch.AfterFrame(*game);
        if (frameHook) {
            frameHook();
        }
        ScreenshotIfLast();
    });
    runner.SetPhysicsCallback([this] {
        game->FixedUpdate();
        ++physicsSteps;
    });
    // The step length passed in is ignored, as the world steps without one.
    runner.SetPhysicsStep([this, &world](float) {
        world.Step();
        watch.AfterStep(*game);
    });
    runner.SetFocusCallback([this](bool focused) { game->OnApplicationFocus(focused); });
}

bool GameLoop::Frame() {
    return runner.RunFrame();
}

void GameLoop::Run() {
    runner.Run();
}

bool GameLoop::IsLastFrame() const {
    const engine::ApplicationOptions& options = runner.Options();
    // A limit of 0 means no limit, and whichever is reached first counts: with maxFrames at 100
    // this turns true at frame count 100.
    return (options.maxFrames > 0 && engine::Time::FrameCount() >= options.maxFrames) ||
           (options.maxSeconds > 0 && engine::Time::TimeSinceStart() >= options.maxSeconds);
}
