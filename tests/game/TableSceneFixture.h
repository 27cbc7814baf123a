/*
 * Gives tests a running game to drive: SetUp points the engine at an empty data directory and
 * resets the clock, StartTable builds and starts the loop, and RunFrames steps it. RunFrames needs
 * the loop that StartTable made.
 */
#pragma once
// The real table scene, headless on a fixed frame time, with its own data directory in a temp folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"

class TableScene : public testing::Test {
protected:
    static constexpr float FRAME_TIME = 1.0f / 60.0f;  // s

    void SetUp() override {
        // Process id plus test name keeps tests that run in parallel out of each other's files.
        dataDirectory = std::filesystem::temp_directory_path() /
                        ("korvane-game-" + std::to_string(::getpid()) + "-" +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDirectory);
        engine::DataDirectory::Set(dataDirectory.string());
        engine::Time::Reset();
    }

    void TearDown() override {
        // The game goes first, so its directory is removed only once nothing uses it.
        loop.reset();
        engine::Platform::OverrideSystemLanguage("");
        std::filesystem::remove_all(dataDirectory);
    }

    // Loads and starts the table scene on a width x height screen.
    Game& StartTable(int width = 720, int height = 1280) {
        engine::ApplicationOptions options;
        options.headless = true;
        options.fixedFrameTime = true;
        options.frameTime = FRAME_TIME;
        options.width = width;
        options.height = height;
        loop = std::make_unique<GameLoop>(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a reference.
        EXPECT_TRUE(loop->Start());
        return loop->GetGame();
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            loop->Frame();
        }
    }

    std::filesystem::path dataDirectory;
    std::unique_ptr<GameLoop> loop;
};
