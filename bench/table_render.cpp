// The real table in play, windowed on Mesa's software renderer, at each quality level and two phone
// screens: the time of whole frames (game step, physics, every camera, present and the wait for the
// renderer), their median and 99th percentile, the process's memory, and the ratio of the median to
// the engine's bare render (48k lit triangles into a target of the table's off-screen size) in the same
// run, and the CPU time of all threads per frame. The bot plays (the ball is nudged on when it lies still),
// so the camera follows the ball and the HUD shows the score. Run pinned to two cores: taskset -c 0,1 env
// LP_NUM_THREADS=2 build/bench_table_render (KORVANE_BENCH_SHOTS=dir also saves the frame after the timed
// ones of each run as a PNG there).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/MeshBuilder.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/PlayDriver.h"
#include "table/Ball.h"

namespace {

constexpr int BARE_LAYER = 20;  // seen by nothing of the table
constexpr int WARM_UP_FRAMES = 150;
constexpr int SETTLE_FRAMES = 240;  // the start-of-game sequence, the launch

double Percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// CPU time of every thread of the process (the game's and the renderer's), milliseconds: the work a
// frame takes, less disturbed than wall time when other processes share the cores.
double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Median time of the engine's bare render benchmark scene drawn into a width x height target.
double BareRenderMilliseconds(int width, int height) {
    engine::Scene scene;
    engine::Object& cameraObject = scene.CreateObject("bareCamera");
    cameraObject.SetLayer(BARE_LAYER);
    cameraObject.GetTransform().SetPosition({0, 4, -9});
    cameraObject.GetTransform().SetEulerAngles({25, 0, 0});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.enabled = false;
    camera.cullingMask = 1 << BARE_LAYER;
    camera.SetTargetTexture(std::make_shared<engine::RenderTexture>(width, height, 16, 1));
    auto material = std::make_shared<engine::Material>();
    for (int i = 0; i < 100; ++i) {
        engine::Object& ball = scene.CreateObject("bareBall" + std::to_string(i));
        ball.SetLayer(BARE_LAYER);
        ball.GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) - 4.5f});
        ball.AddComponent<engine::MeshFilter>().SetMesh(engine::MeshBuilder::Sphere(0.45f, 24, 10));
        ball.AddComponent<engine::MeshRenderer>().sharedMaterials = {material};
    }
    scene.CreateObject("bareSun").AddComponent<engine::Light>();
    scene.Start();
    std::vector<std::uint8_t> pixels;
    std::vector<double> times;
    for (int i = 0; i < 25; ++i) {
        auto begin = std::chrono::steady_clock::now();
        camera.Render();
        camera.TargetTexture()->ReadPixels(pixels);  // waits for the render
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    return Percentile(times, 0.5);
}

// Keeps the ball rolling if the bot leaves it lying still (on a wall, in the shooter lane): the
// frames measured are frames of a moving table.
void KeepBallMoving(Game& game, long long frame, std::mt19937& random) {
    if (!game.ball || !game.ball->body || frame % 30 != 0) {
        return;
    }
    engine::RigidBody& body = *game.ball->body;
    if (glm::length(body.Velocity()) < 1.0f) {
        std::uniform_real_distribution<float> across(-5.0f, 5.0f), up(8.0f, 14.0f);
        body.SetVelocity({across(random), 0.0f, up(random)});
    }
}

void BM_TableInPlay(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int level = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvane-bench-table-" + std::to_string(::getpid()));
    engine::DataDirectory::Set(data.string());
    engine::ApplicationOptions options;
    options.fixedFrameTime = true;
    options.frameTime = 1.0f / 60.0f;
    options.width = width;
    options.height = height;
    {
        GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        if (!loop.Start()) {
            state.SkipWithError("no window");
            return;
        }
        Game& game = loop.GetGame();
        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            loop.Frame();  // through the warm-up to the main menu
        }
        game.SetQualityLevel(level);
        const double bare = BareRenderMilliseconds(static_cast<int>(game.playScreenWidth),
                                                   static_cast<int>(game.playScreenHeight));
        PlayDriver driver;
        std::string error;
        driver.Open({true, true, "", ""}, error);  // start a game from the menu and let the bot play
        driver.Attach(loop);
        std::mt19937 random(7);
        long long frame = 0;
        for (int i = 0; i < SETTLE_FRAMES; ++i) {
            KeepBallMoving(game, frame++, random);
            loop.Frame();
        }
        const double memoryBefore = ResidentMegabytes();
        std::vector<double> times;
        int inPlay = 0;
        const double cpuBefore = ProcessCpuMilliseconds();
        for (auto _ : state) {
            inPlay += game.state == Game::STATE_PLAY;
            KeepBallMoving(game, frame++, random);
            auto begin = std::chrono::steady_clock::now();
            loop.Frame();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            times.push_back(ms);
            state.SetIterationTime(ms / 1000.0);
        }
        const double cpuPerFrame = (ProcessCpuMilliseconds() - cpuBefore) / static_cast<double>(times.size());
        if (const char* shots = std::getenv("KORVANE_BENCH_SHOTS")) {
            loop.Runner().RequestScreenshot(std::string(shots) + "/level" + std::to_string(level) + "_" +
                                            std::to_string(width) + "x" + std::to_string(height) + ".png");
            loop.Frame();
        }
        const double median = Percentile(times, 0.5);
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = Percentile(times, 0.99);
        state.counters["max_ms"] = Percentile(times, 1.0);
        state.counters["cpu_ms"] = cpuPerFrame;
        state.counters["bare_ms"] = bare;
        state.counters["ratio"] = median / bare;
        state.counters["rss_mb"] = ResidentMegabytes();
        state.counters["rss_growth_mb"] = ResidentMegabytes() - memoryBefore;
        state.counters["peak_mb"] = PeakMegabytes();
        state.counters["in_play"] = static_cast<double>(inPlay) / static_cast<double>(times.size());
        state.counters["target_px"] = game.playScreenWidth * game.playScreenHeight;
    }
    std::filesystem::remove_all(data);
}

void Levels(benchmark::internal::Benchmark* b) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
        for (int level = 0; level < 6; ++level) {
            b->Args({level, w, h});
        }
    }
}

}  // namespace

BENCHMARK(BM_TableInPlay)
    ->Apply(Levels)
    ->ArgNames({"level", "w", "h"})
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
