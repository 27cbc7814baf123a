// The main camera's sequences on the real table scene: the attract flight while the menus show, the
// start-of-game timeline that ends in play, and the looping tutorial with its script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/MainCamera.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "tests/game/TableSceneFixture.h"

namespace {

using engine::Vector3;

constexpr float GLASS_TOP = 1.31f;  // scene units above the table's origin

class CameraSequences : public TableScene {
protected:
    void SetUp() override {
        TableScene::SetUp();
        engine::Log::SetSink([this](bool, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        TableScene::TearDown();
    }
    Vector3 CameraAt() const { return camera->GetTransform().Position(); }
    // Runs frames and checks the camera never dips under the glass over the cabinet.
    void RunAboveTheGlass(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            const Vector3 p = camera->GetTransform().LocalPosition();
            if (std::abs(p.x) < 3.1f && std::abs(p.z) < 5.8f) {
                ASSERT_GT(p.y, GLASS_TOP + 0.2f) << "frame " << i;
            }
        }
    }

    MainCamera* camera = nullptr;
    std::vector<std::string> lines;
};

TEST_F(CameraSequences, TheAttractFlightMovesTheCameraWhileTheMenusShow) {
    Game& game = StartTable();
    camera = game.mainCamera;
    ASSERT_NE(camera->camAnimator, nullptr);
    ASSERT_NE(camera->director, nullptr);
    EXPECT_FALSE(camera->director->enabled) << "switched off at creation";
    const Vector3 before = CameraAt();
    RunAboveTheGlass(60 * 40);  // longer than one round of the three clips
    EXPECT_EQ(camera->state, MainCamera::STATE_IDLE);
    EXPECT_GT(camera->travel, 30.0);
    EXPECT_GT(glm::length(CameraAt() - before), 0.1f);
}

TEST_F(CameraSequences, TwoRunsOnTheFixedFrameTimeFlyTheSamePath) {
    std::vector<Vector3> first;
    for (int run = 0; run < 2; ++run) {
        engine::Time::Reset();
        Game& game = StartTable();
        camera = game.mainCamera;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            RunFrames(1);
            if (frame == 300) {
                game.StartTutorial();
            }
            if (run == 0) {
                first.push_back(CameraAt());
            } else {
                ASSERT_EQ(CameraAt(), first[static_cast<std::size_t>(frame)]) << "frame " << frame;
            }
        }
        loop.reset();
    }
}

TEST_F(CameraSequences, TheStartOfGameTimelineEndsInPlayFollowingTheBall) {
    Game& game = StartTable();
    camera = game.mainCamera;
    RunFrames(120);
    game.ResetTable();
    camera->StartInsertCoin();
    game.state = Game::STATE_INSERT_COIN;
    EXPECT_FALSE(camera->camAnimator->enabled);
    EXPECT_FLOAT_EQ(camera->camAnimator->GetFloat("animSpeed"), 0.0f);
    const Vector3 flightPose = camera->animatorPosition;
    RunFrames(62);  // one second to the opening view, straight down over the flippers, then the timeline
    EXPECT_EQ(camera->state, MainCamera::STATE_IDLE);
    EXPECT_NEAR(camera->GetTransform().Forward().y, -1.0f, 1e-3f);
    EXPECT_TRUE(camera->director->IsPlaying());
    RunAboveTheGlass(60 * 4);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Coin Inserted"), 1);
    EXPECT_EQ(game.state, Game::STATE_PLAY);
    EXPECT_EQ(camera->state, MainCamera::STATE_FOLLOW_BALL);
    EXPECT_FALSE(camera->director->enabled);
    EXPECT_FALSE(camera->camAnimator->enabled);
    EXPECT_FLOAT_EQ(camera->camAnimator->GetFloat("animSpeed"), 1.0f);
    // The flight resumes where it was left once the game is left.
    camera->ReturnToAnimation();
    RunFrames(62);
    EXPECT_TRUE(camera->camAnimator->enabled);
    EXPECT_LT(glm::length(CameraAt() - flightPose), 0.5f);
}

TEST_F(CameraSequences, TheTutorialLoopsItsScriptUntilItIsStopped) {
    Game& game = StartTable();
    camera = game.mainCamera;
    RunFrames(120);
    game.StartTutorial();
    EXPECT_EQ(game.state, Game::STATE_TUTORIAL);
    const Vector3 left = camera->animatorPosition;
    RunFrames(62);
    EXPECT_TRUE(camera->director->IsPlaying());
    EXPECT_EQ(camera->director->extrapolationMode, engine::WrapMode::LOOP);
    RunAboveTheGlass(60 * 110);  // past the end of the 106 s timeline: it started again
    EXPECT_TRUE(camera->director->IsPlaying());
    EXPECT_LT(camera->director->Time(), 10.0);
    game.StopTutorial();
    EXPECT_FALSE(camera->director->enabled);
    RunFrames(62);
    EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
    EXPECT_EQ(camera->state, MainCamera::STATE_IDLE);
    EXPECT_TRUE(camera->camAnimator->enabled);
    EXPECT_LT(glm::length(CameraAt() - left), 0.5f);
}

}  // namespace
