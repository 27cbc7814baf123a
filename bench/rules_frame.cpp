// The controller's frame step in play with the rules at work: a car mode running (timers, colour wave,
// blinking lamps) and, in the busy case, every frame a pop-bumper hit, a made ramp and an RPM letter
// scored through the one formula onto the display.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "bench/TableAtMenu.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "table/TableSensor.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;  // s

template <class Body>
void WithKorvaneRunning(benchmark::State& state, Body body) {
    WithTableAtMenu(state, "rules", [&](benchmark::State& s, GameLoop& loop) {
        Game& game = loop.GetGame();
        game.StartNewGame();
        game.canMoveHands = true;
        game.gear = 5;
        game.rpm = 7;
        game.speed = 200;
        game.korvane = true;
        game.korvaneTimer.SetTime(1.0e9f);  // s: the mode never ends during the run
        body(s, game);
    });
}

void BM_FrameStepInAMode(benchmark::State& state) {
    WithKorvaneRunning(state, [](benchmark::State& s, Game& game) {
        for (auto _ : s) {
            engine::Time::BeginFrame(FRAME_TIME);
            game.Update();
        }
    });
}
BENCHMARK(BM_FrameStepInAMode)->Unit(benchmark::kMicrosecond);

void BM_FrameStepWithThreeAwards(benchmark::State& state) {
    WithKorvaneRunning(state, [](benchmark::State& s, Game& game) {
        for (auto _ : s) {
            game.CollisionWithMushroom();
            game.SensorEntered(TableSensor::RAMP2_0);
            game.SensorEntered(TableSensor::RAMP2_1);
            game.SensorEntered(TableSensor::RPM1);
            game.SensorExited(TableSensor::RPM1);
            engine::Time::BeginFrame(FRAME_TIME);
            game.Update();
        }
    });
}
BENCHMARK(BM_FrameStepWithThreeAwards)->Unit(benchmark::kMicrosecond);

}  // namespace
