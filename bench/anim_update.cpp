// The animation update of one frame (AnimationSystem::Update): the table scene at the menu (the attract
// flight flying, and the HUD's animators: every menu widget, the display and its ten message slots),
// with the tutorial timeline playing over the frozen flight, and fifty widget-like animators
// cross-fading between clips with events.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "bench/TableAtMenu.h"
#include "camera/MainCamera.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"

namespace {

// The same step that WithTableAtMenu gives the loop, so timed updates advance animations at the
// pace of the warm-up frames.
constexpr float FRAME_TIME = 1.0f / 60.0f;  // s

// The name "anim" becomes part of the temporary data directory's name, which also carries the
// process id.
template <class Body>
void WithTable(benchmark::State& state, Body body) {
    WithTableAtMenu(state, "anim", body);
}

void BM_AttractFlightFrame(benchmark::State& state) {
    WithTable(state, [](benchmark::State& s, GameLoop& loop) {
        engine::AnimationSystem& system = engine::AnimationSystem::Of(loop.Scene());
        // Only the animation update is timed: loop.Frame is not called here, so the rest of a
        // frame's work stays out of the result.
        for (auto _ : s) {
            system.Update(FRAME_TIME);
        }
    });
}
BENCHMARK(BM_AttractFlightFrame)->Unit(benchmark::kMicrosecond);

void BM_TutorialTimelineFrame(benchmark::State& state) {
    WithTable(state, [](benchmark::State& s, GameLoop& loop) {
        loop.GetGame().StartTutorial();
        // 70 frames of 1/60 s are about 1.17 s of game time, spent before the timing starts.
        for (int i = 0; i < 70; ++i) {
            loop.Frame();  // the flight to the opening view; the timeline then plays and loops
        }
        engine::AnimationSystem& system = engine::AnimationSystem::Of(loop.Scene());
        for (auto _ : s) {
            // Runs inside the timed loop, so its small cost is part of this result, unlike in
            // BM_AttractFlightFrame.
            engine::Time::BeginFrame(FRAME_TIME);
            system.Update(FRAME_TIME);
        }
    });
}
BENCHMARK(BM_TutorialTimelineFrame)->Unit(benchmark::kMicrosecond);

// Receives the "Pressed" event of the press clip, so that firing events ends in a real method
// call. Nothing reads the count.
struct Widget : engine::Component {
    int presses = 0;
    void Pressed() { ++presses; }
};

void BM_FiftyWidgetAnimators(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("korvane-bench-widget-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the scene that names it is loaded. Its event lies at 0.2 s, or 12 frames,
    // into a clip of 0.4 s, which fits in the 30 frames between two changes of the parameter.
    std::ofstream(file) << R"({
      "parameters": [{"name": "state", "type": "int"}],
      "clips": {
        "in": {"length": 0.5, "curves": [{"property": "scale", "interpolation": "smooth",
                                           "keys": [[0, [0, 0, 0]], [0.5, [1, 1, 1]]]}]},
        "press": {"length": 0.4, "curves": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [0.9, 0.9, 1]], [0.4, [1, 1, 1]]]},
                                            {"property": "material._Color", "keys": [[0, [1, 1, 1, 1]], [0.4, [1, 0.8, 0.2, 1]]]}],
                  "events": [{"time": 0.2, "function": "Pressed"}]}},
      "states": [{"name": "in", "clip": "in"}, {"name": "press", "clip": "press"}],
      "transitions": [{"from": "in", "to": "press", "blend": 0.1, "conditions": [{"parameter": "state", "value": 2}]},
                      {"from": "press", "to": "in", "blend": 0.1, "conditions": [{"parameter": "state", "value": 1}]}]
    })";
    engine::ComponentRegistry registry;
    engine::RegisterAnimComponents(registry);
    // The type and method names must match the "Widget" component in the scene text and the
    // "Pressed" function in the controller.
    registry.Register<Widget>("Widget").Method("Pressed", &Widget::Pressed);
    std::string objects;
    for (int i = 0; i < 50; ++i) {
        if (i > 0) {
            objects += ",";
        }
        // Object 7 becomes {"name": "w7", "components": [...]}; the last piece closes the
        // controller string, the Animator, the component list and the object.
        objects += R"({"name": "w)";
        objects += std::to_string(i);
        objects += R"(", "components": [{"type": "MeshRenderer"}, {"type": "Widget"}, {"type": "Animator", )";
        objects += R"("controller": ")";
        objects += file.string();
        objects += R"("}]})";
    }
    // Has to come before LoadText, which receives this registry, because the objects also carry a
    // MeshRenderer.
    engine::RegisterRenderComponents(registry);
    std::unique_ptr<engine::Scene> scene =
        engine::SceneLoader::LoadText(R"({"objects": [)" + objects + "]}", "widgets.json", registry);
    scene->Start();
    std::vector<engine::Animator*> animators;
    for (engine::Animator* animator : scene->Root().GetComponentsInChildren<engine::Animator>()) {
        animators.push_back(animator);
    }
    engine::AnimationSystem& system = engine::AnimationSystem::Of(*scene);
    int frame = 0;
    // The test uses the old frame and the body sees it one higher. At frame 0 the body has 1, and
    // 1 / 30 = 0 is even, so the state becomes 2 (press); at frame 30 it has 31, giving 1
    // (release); at frame 60 it is 2 again.
    for (auto _ : state) {
        // Every 30 frames each widget is pressed or released: transitions, blends and events.
        if (frame++ % 30 == 0) {
            for (engine::Animator* animator : animators) {
                animator->SetInteger("state", (frame / 30) % 2 == 0 ? 2 : 1);
            }
        }
        system.Update(FRAME_TIME);
    }
    // One item is one update of all fifty animators, not of a single one.
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove(file);
}
BENCHMARK(BM_FiftyWidgetAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace
