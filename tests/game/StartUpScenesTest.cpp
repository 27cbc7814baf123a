// The start-up scenes on the real scene files: the splash plays, the loading scene spins while the
// table loads in the background, and the table replaces it once loaded and shown for 3.6 s.

#include <gtest/gtest.h>

#include "boot/Loader.h"
#include "boot/SplashScreen.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class StartUpScenes : public TableScene {};

TEST_F(StartUpScenes, SplashThenLoaderThenTheTable) {
    engine::ApplicationOptions options;
    options.headless = true;
    options.fixedFrameTime = true;
    options.frameTime = FRAME_TIME;
    loop = std::make_unique<GameLoop>(engine::SceneLoader::AssetPath("scenes/table.json"), options, true);
    ASSERT_TRUE(loop->Start());
    auto active = [] { return engine::SceneManager::ActiveScene(); };
    ASSERT_NE(active()->FindComponent<SplashScreen>(), nullptr);
    // As long as the card's animation: its end opens the loading scene.
    const engine::Animator* card = active()->FindComponent<engine::Animator>();
    ASSERT_NE(card, nullptr);
    const float splash = card->Controller()->clips.at(0).length;
    int frames = 0;
    while (active()->FindComponent<SplashScreen>() != nullptr && frames < 600) {
        loop->Frame();
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * FRAME_TIME, splash, 3 * FRAME_TIME);
    Loader* loader = active()->FindComponent<Loader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loop->TableStarted());

    // The table is built long before 3.6 s; the switch still waits for them.
    int loading = 0;
    while (!loop->TableStarted() && loading < 1200) {
        loop->Frame();
        ++loading;
        if (loading == 150) {
            EXPECT_TRUE(active()->FindComponent<Loader>()->sceneLoaded) << "2.5 s into the loading scene";
        }
    }
    EXPECT_NEAR(static_cast<float>(loading) * FRAME_TIME, Loader::MIN_SHOWN, 3 * FRAME_TIME);
    ASSERT_TRUE(loop->TableStarted());
    RunFrames(150);  // the warm-up of the table
    EXPECT_EQ(loop->GetGame().state, Game::STATE_MAIN_MENU);
}

}  // namespace
