#pragma once
// A small scene with one animated object whose Recorder component logs the methods that animation
// events and timeline signals call, and files for controllers and timelines in a temp folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

struct Recorder : engine::Component {
    std::vector<std::string> calls;  ///< "Ping", "Count 3", "Level 0.5", "Say hi", in call order
    float level = 0.0f;
    bool lamp = false;
    std::function<void()> onPing;  ///< what a test lets a call do besides logging

    void Ping() {
        calls.push_back("Ping");
        if (onPing) {
            onPing();
        }
    }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void Level(float v) { calls.push_back("Level " + std::to_string(v)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
};

class AnimScene : public testing::Test {
protected:
    void SetUp() override {
        engine::RegisterAnimComponents(registry);
        registry.Register<Recorder>("Recorder")
            .Field("level", &Recorder::level)
            .Field("lamp", &Recorder::lamp)
            .Method("Ping", &Recorder::Ping)
            .Method("Count", &Recorder::Count)
            .Method("Level", &Recorder::Level)
            .Method("Say", &Recorder::Say);
        folder = std::filesystem::temp_directory_path() /
                 ("korvane-anim-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        scene.reset();
        std::filesystem::remove_all(folder);
    }

    /// Writes text to a file of the temp folder and returns its absolute path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    /// Loads a scene of one object "thing" (with a child "lamp") carrying a Recorder and the given
    /// component JSON, and starts it.
    void LoadScene(const std::string& components) {
        scene = engine::SceneLoader::LoadText(
            R"({"objects": [{"name": "thing", "components": [{"type": "Recorder"}, )" + components +
                R"(], "children": [{"name": "lamp"}]}]})",
            "test.json", registry);
        scene->Start();
    }

    engine::Object& Thing() { return scene->FindRequired("thing"); }
    Recorder& Log() { return Thing().RequireComponent<Recorder>(); }
    void Run(int frames, float frameTime) {
        for (int i = 0; i < frames; ++i) {
            engine::AnimationSystem::Of(*scene).Update(frameTime);
        }
    }

    engine::ComponentRegistry registry;
    std::filesystem::path folder;
    std::unique_ptr<engine::Scene> scene;
};
