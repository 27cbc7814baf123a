// One headless frame of the table scene: the controller's frame step alone, and the whole frame the
// runner makes of it (clock, audio, frame step and the eight physics steps of 1/60 s).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "bench/TableAtMenu.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;  // s

template <class Body>
void WithTableInPlay(benchmark::State& state, Body body) {
    WithTableAtMenu(state, "frame", [&](benchmark::State& s, GameLoop& loop) {
        loop.GetGame().StartNewGame();
        body(s, loop);
    });
}

void BM_ControllerFrameStep(benchmark::State& state) {
    WithTableInPlay(state, [](benchmark::State& s, GameLoop& loop) {
        Game& game = loop.GetGame();
        for (auto _ : s) {
            engine::Time::BeginFrame(FRAME_TIME);
            game.Update();
        }
    });
}
BENCHMARK(BM_ControllerFrameStep)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
    WithTableInPlay(state, [](benchmark::State& s, GameLoop& loop) {
        for (auto _ : s) {
            loop.Frame();
        }
    });
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
