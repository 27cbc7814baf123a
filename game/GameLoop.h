#pragma once
// Runs the table scene: loads it from its file, starts it, and advances it one frame at a time. A
// frame advances the clocks and the audio, runs the controller's frame step, then the fixed physics
// steps the frame's time owes (each: the controller's physics step, then the world's). The app's main loop
// and the tests drive it; it never blocks, so the platform may call Frame from its own loop.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FrameClock.h"

class Game;
namespace engine {
class Scene;
class ComponentRegistry;
}  // namespace engine

class GameLoop {
public:
    /// Registers every component type of the engine and the game on registry (once per registry).
    static void RegisterComponents(engine::ComponentRegistry& registry);

    /// Loads the scene file (throws on a broken file) with the global registry, filled on first use.
    explicit GameLoop(const std::string& scenePath);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// Starts the scene: every Awake, then every Start (the controller's start-up first).
    void Start();
    /// One frame of frameSeconds (s).
    void Frame(float frameSeconds);

    engine::Scene& Scene() { return *scene; }
    /// The scene's controller.
    Game& GetGame() { return *game; }
    /// Fixed physics steps run so far.
    std::int64_t PhysicsSteps() const { return clock.TotalSteps(); }

private:
    std::unique_ptr<engine::Scene> scene;
    Game* game = nullptr;
    engine::FrameClock clock;
};
