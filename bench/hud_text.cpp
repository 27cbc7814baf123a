// Cost of text on screen on Mesa's software renderer: one TextRenderer paint (a caption of a menu
// button with its eight-way outline, laid out, fitted and rendered into the button's texture), and a
// full-screen HUD frame of the main menu at 720x1280 (the HUD camera's render of every shown widget).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/ApplicationOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameLoop.h"
#include "hud/Hud.h"
#include "hud/TextRenderer.h"

namespace {

// The table scene in a 720x1280 offscreen window, warmed up until the main menu is in.
std::unique_ptr<GameLoop> MenuScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::ApplicationOptions options;
    options.fixedFrameTime = true;
    options.frameTime = 1.0f / 60.0f;
    options.width = 720;
    options.height = 1280;
    auto loop = std::make_unique<GameLoop>(engine::SceneLoader::AssetPath("scenes/table.json"), options);
    if (!loop->Start()) {
        state.SkipWithError("no window");
        return nullptr;
    }
    for (int i = 0; i < 180; ++i) {
        loop->Frame();
    }
    return loop;
}

void BM_TextRendererPaint(benchmark::State& state) {
    auto loop = MenuScene(state);
    if (!loop) {
        return;
    }
    TextRenderer& renderer = *TextRenderer::instance;
    auto texture = std::make_shared<engine::RenderTexture>(461, 67, 16);  // a menu button's caption
    const engine::Color clear{0, 0, 0, 0.498f}, white{1, 1, 1, 1}, black{0, 0, 0, 1};
    std::vector<std::uint8_t> pixels;
    int n = 0;
    for (auto _ : state) {
        renderer.RenderText(texture, n++ % 2 ? "USTAWIENIA" : "NAJLEPSZE WYNIKI", clear, white, black, 1.0f);
        renderer.ManagedUpdate();
        texture->ReadPixels(pixels);  // waits for the paint to finish
    }
}

void BM_HudFrame720x1280(benchmark::State& state) {
    auto loop = MenuScene(state);
    if (!loop) {
        return;
    }
    engine::Camera& camera = *Hud::instance->hudCamera;
    auto target = std::make_shared<engine::RenderTexture>(720, 1280, 16);
    camera.SetTargetTexture(target);
    std::vector<std::uint8_t> pixel;
    const long long before = engine::RenderPipeline::DrawCalls();
    for (auto _ : state) {
        camera.Render();
        target->ReadPixels(pixel);
    }
    state.counters["draws"] = static_cast<double>(engine::RenderPipeline::DrawCalls() - before) /
                              static_cast<double>(state.iterations());
    camera.SetTargetTexture(nullptr);
}

void BM_MenuFrame720x1280(benchmark::State& state) {
    auto loop = MenuScene(state);
    if (!loop) {
        return;
    }
    for (auto _ : state) {
        loop->Frame();
    }
}

}  // namespace

BENCHMARK(BM_TextRendererPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudFrame720x1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame720x1280)->Unit(benchmark::kMillisecond);
