/*
 * Gives render tests a shared window, a way to turn JSON into a started scene, and a picture type
 * for checking pixels. The window is opened once per suite and must exist before a test draws.
 * Each test then loads its own scene and reads a target back into an Image. Ambient light is
 * global state, so it is reset before every test.
 */
#pragma once
// A 64x64 offscreen GL window for the suite and a scene built from JSON with the render components.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"

constexpr int SIZE = 64;

/// Pixels read back from a target, bottom row first.
struct Image {
    std::vector<std::uint8_t> rgba;
    int width = SIZE;
    glm::ivec3 At(int x, int y) const {
        // Four bytes per pixel, row after row: (1, 1) starts at byte (1 * 64 + 1) * 4 = 260.
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int Brightness(int x, int y) const {
        glm::ivec3 c = At(x, y);
        return c.r + c.g + c.b;
    }
};

class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = new engine::Window();
        ASSERT_TRUE(window->Open("render test", SIZE, SIZE, false));
        engine::Screen::SetSize(SIZE, SIZE);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override { engine::RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1.0f}); }
    std::unique_ptr<engine::Scene> Load(const std::string& json) {
        // The component types must be registered before LoadText() meets their names in the JSON.
        engine::ComponentRegistry registry;
        engine::MeshFilter::Register(registry);
        engine::RegisterRenderComponents(registry);
        auto scene = engine::SceneLoader::LoadText(json, "test.json", registry);
        scene->Start();
        return scene;
    }
    static engine::Window* window;
};

inline engine::Window* RenderFixture::window = nullptr;
