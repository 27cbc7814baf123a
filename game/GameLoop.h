#pragma once
// Runs the table scene on the engine's frame runner: loads the scene file, starts it once the runner
// has its screen, and hands the runner the controller's frame step, physics step and focus handler,
// with the physics world's step after each physics step. The app and the tests drive it; it never
// blocks beyond what the runner does, so a browser build can call Frame from its own loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/ApplicationOptions.h"
#include "game/PlayWatch.h"

class Game;
namespace engine {
class Scene;
class ComponentRegistry;
}  // namespace engine

class GameLoop {
public:
    /// Registers every scene component type of the engine and the game on registry.
    static void RegisterComponents(engine::ComponentRegistry& registry);

    /// Loads the scene file with the global registry (filled on first use); throws on a broken file.
    /// With startUpScenes the run opens with the splash and loading scenes, which load the table scene
    /// from scenePath in the background; the table's frame steps begin once it replaces them.
    GameLoop(const std::string& scenePath, engine::ApplicationOptions options, bool startUpScenes = false);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// Opens the runner (window or headless) and starts the scene: the controller's start-up first.
    /// False when the window cannot open. A broken scene throws engine::ObjectNotFoundError.
    bool Start();
    /// One frame; false once the run is over (quit, frame or time limit).
    bool Frame();
    /// Frames until the run is over.
    void Run();
    /// Saves the last frame of a run with a frame or time limit as a PNG at path, before it is shown.
    void ScreenshotLastFrame(std::string path) { lastFramePath = std::move(path); }
    /// Whether that screenshot has been taken.
    bool LastFrameSaved() const { return lastFrameSaved; }

    /// The table scene (after Start; with start-up scenes, once it has replaced them).
    engine::Scene& Scene();
    /// Whether the table scene runs (false while the start-up scenes are shown).
    bool TableStarted() const { return game != nullptr; }
    engine::Application& Runner() { return runner; }
    /// The scene's controller (after Start).
    Game& GetGame() { return *game; }
    /// Called after the controller's frame step in every frame (play drivers, recorders).
    void SetFrameHook(std::function<void()> hook) { frameHook = std::move(hook); }
    /// Fixed physics steps run so far.
    std::int64_t PhysicsSteps() const { return physicsSteps; }

private:
    engine::Application runner;
    std::unique_ptr<engine::Scene> scene;
    Game* game = nullptr;
    std::int64_t physicsSteps = 0;
    PlayWatch watch;
    std::function<void()> frameHook;
    std::string lastFramePath;
    bool lastFrameSaved = false;

    /// True during the frame after which the run's frame or time limit is reached.
    bool IsLastFrame() const;
    /// Hands the runner the table scene's frame step, physics step and focus handler.
    void StartTable(engine::Scene& table);
    /// One frame of the start-up scenes: scene loads advance, the splash and the loader step.
    void StartUpFrame();
    void ScreenshotIfLast();

    bool startUpScenes = false;
    std::string tablePath;
};
