#pragma once
// The real table scene for a benchmark: headless on 1/60 s frames, in its own temporary data
// directory, run through the warm-up to the main menu before body(state, loop) measures.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameLoop.h"

template <class Body>
void WithTableAtMenu(benchmark::State& state, const std::string& name, Body body) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvane-bench-" + name + "-" + std::to_string(::getpid()));
    engine::DataDirectory::Set(data.string());
    engine::ApplicationOptions options;
    options.headless = true;
    options.fixedFrameTime = true;
    options.frameTime = 1.0f / 60.0f;  // s
    {
        GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        loop.Start();
        for (int i = 0; i < 150; ++i) {
            loop.Frame();  // through the warm-up to the main menu
        }
        body(state, loop);
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(data);
}
