// One fixed physics step of the table scene in play: the controller's physics step (kickers, flippers,
// plunger, ball) and then the Bullet world's step of 1/480 s.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"

namespace {

void BM_TablePhysicsStep(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvane-bench-physics-" + std::to_string(::getpid()));
    engine::DataDirectory::Set(data.string());
    engine::ApplicationOptions options;
    options.headless = true;
    options.fixedFrameTime = true;
    options.frameTime = 1.0f / 60.0f;
    {
        GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        loop.Start();
        Game& game = loop.GetGame();
        game.StartNewGame();  // play: the table's moving parts are driven and unfrozen
        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(loop.Scene());
        for (auto _ : state) {
            game.FixedUpdate();
            world.Step();
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_TablePhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
