// Cost of one offscreen camera render of a lit scene of about 50k triangles with two lights on Mesa's
// software renderer, at the default half resolution of a 720x1280 screen, with and without MSAA.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/MeshBuilder.h"
#include "engine/scene/MeshFilter.h"

using namespace engine;

namespace {

void BM_OffscreenRender(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    if (!window.Open("bench", 64, 64, false)) {
        state.SkipWithError("no GL context");
        return;
    }
    Scene scene;
    Object& cameraObject = scene.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({0, 4, -9});
    cameraObject.GetTransform().SetEulerAngles({25, 0, 0});
    Camera& camera = cameraObject.AddComponent<Camera>();
    const int samples = static_cast<int>(state.range(0));
    camera.SetTargetTexture(std::make_shared<RenderTexture>(360, 640, 16, samples));
    auto material = std::make_shared<Material>();
    for (int i = 0; i < 100; ++i) {  // 100 spheres of 480 triangles: 48k triangles
        Object& ball = scene.CreateObject("ball" + std::to_string(i));
        ball.GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) - 4.5f});
        ball.AddComponent<MeshFilter>().SetMesh(MeshBuilder::Sphere(0.45f, 24, 10));
        ball.AddComponent<MeshRenderer>().sharedMaterials = {material};
    }
    Object& sun = scene.CreateObject("sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    Object& lamp = scene.CreateObject("lamp");
    lamp.GetTransform().SetPosition({0, 2, 0});
    lamp.AddComponent<Light>().type = Light::Type::Point;
    scene.Start();
    std::vector<std::uint8_t> pixel(4);
    for (auto _ : state) {
        camera.Render();
        camera.TargetTexture()->ReadPixels(pixel);  // waits for the frame to finish
    }
    state.counters["triangles"] = 48000;
}

}  // namespace

BENCHMARK(BM_OffscreenRender)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
