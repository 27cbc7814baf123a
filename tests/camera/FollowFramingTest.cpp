// What the follow camera keeps in the picture on the real table: the ball when it races down an
// outer lane past the camera and when a false start serves it again on the plunger, and both lower
// flippers while the ball is near them.

#include <gtest/gtest.h>

#include <string>

#include "camera/MainCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "tests/game/TableSceneFixture.h"

namespace {

using engine::Vector3;

constexpr float GLASS_TOP = 1.31f;  // scene units above the table's origin

class FollowFraming : public TableScene {
protected:
    Game& StartPlay() {
        Game& game = StartTable();
        RunFrames(60);
        game.ResetTable();
        game.mainCamera->StopAnimator();  // as the start-of-game sequence leaves it
        sceneFieldOfView = game.mainCamera->cam->fieldOfView;
        game.StartNewGame();
        RunFrames(30);
        camera = game.mainCamera;
        EXPECT_EQ(camera->state, MainCamera::STATE_FOLLOW_BALL);
        return game;
    }
    bool InView(const Vector3& world) const {
        const Vector3 v = camera->cam->WorldToViewportPoint(world);
        return v.z > camera->cam->nearClipPlane && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
    }
    // After a frame: the ball is in the picture and the camera above the glass.
    testing::AssertionResult Framed() const {
        if (!InView(Game::instance->ball->GetTransform().Position())) {
            return testing::AssertionFailure() << "the ball is out of the picture";
        }
        const Vector3 p = camera->GetTransform().LocalPosition();
        if (std::abs(p.x) < 3.1f && std::abs(p.z) < 5.8f && p.y < GLASS_TOP + 0.2f) {
            return testing::AssertionFailure() << "the camera is at the glass, height " << p.y;
        }
        return testing::AssertionSuccess();
    }
    testing::AssertionResult FrameInView() {
        RunFrames(1);
        return Framed();
    }

    MainCamera* camera = nullptr;
    float sceneFieldOfView = 0.0f;  ///< degrees, before play
};

TEST_F(FollowFraming, TheBallStaysInViewDownAnOuterLaneAndWhenAFalseStartServesItAgain) {
    Game& game = StartPlay();
    Ball& ball = *game.ball;
    const engine::Transform& table = game.table->GetTransform();
    // Down the left orbit at 14 units/s, past the camera on the table's centre line; off the guides at
    // its foot and at last down the left outlane into the drain, which this early in play is a false
    // start.
    ball.TestReset(table.TransformPoint(Vector3(-2.565f, 0.2f, 3.5f)));
    ball.body->SetVelocity(table.TransformDirection(Vector3(0.0f, 0.0f, -14.0f)));
    float fastest = 0.0f;
    bool served = false;
    for (int frame = 0; frame < 300 && !served; ++frame) {
        fastest = std::max(fastest, glm::length(ball.body->Velocity()));
        RunFrames(1);
        // Served in this frame's physics steps, after the camera's step: seen from the next frame.
        served = glm::length(ball.GetTransform().Position() - ball.startPosition) < 0.2f;
        if (!served) {
            ASSERT_TRUE(Framed()) << "on its way to the drain, frame " << frame;
        }
    }
    ASSERT_TRUE(served) << "the ball never drained";
    EXPECT_GT(fastest, 10.0f);
    // The camera cuts to the served ball: it is in view at once, seen from as near as the follow puts
    // it, not still from over the drain.
    ASSERT_TRUE(FrameInView());
    EXPECT_LT(glm::length(camera->GetTransform().Position() - ball.GetTransform().Position()), 4.5f);
    // Then it glides on to the plunger's anchor without another jump.
    for (int i = 0; i < 60; ++i) {
        const Vector3 before = camera->GetTransform().Position();
        ASSERT_TRUE(FrameInView()) << "served again, frame " << i;
        ASSERT_LT(glm::length(camera->GetTransform().Position() - before), 0.2f) << "frame " << i;
    }
    EXPECT_EQ(camera->ballOutOfViewFrames, 0);
}

TEST_F(FollowFraming, BothLowerFlippersAreInViewWhileTheBallIsNearThem) {
    Game& game = StartPlay();
    const engine::Transform& table = game.table->GetTransform();
    const Vector3 spots[] = {Vector3(-0.9f, 0.2f, -3.4f), Vector3(0.4f, 0.2f, -3.0f),
                             Vector3(-2.0f, 0.2f, -3.0f)};
    for (const Vector3& spot : spots) {
        // Held at the spot, so the flippers stay idle and the ball does not drain.
        for (int i = 0; i < 90; ++i) {
            game.ball->TestReset(table.TransformPoint(spot));
            ASSERT_TRUE(FrameInView()) << "near the flippers, frame " << i;
        }
        for (const Hand* hand : {game.leftHand, game.rightHand}) {
            const engine::Transform& flipper = hand->GetTransform();
            EXPECT_TRUE(InView(flipper.Position()))
                << hand->GetObject().Name() << " pivot, ball at z " << spot.z;
            EXPECT_TRUE(InView(flipper.TransformPoint(Vector3(0.85f, 0.0f, 0.0f))))
                << hand->GetObject().Name() << " tip, ball at z " << spot.z;
        }
    }
    // All that with the narrower view of play, which gives way to the scene's own once play is left.
    EXPECT_NEAR(camera->cam->fieldOfView, camera->followFieldOfView, 0.5f);
    EXPECT_LT(camera->followFieldOfView, sceneFieldOfView);
    camera->ReturnToAnimation();
    RunFrames(62);
    EXPECT_NEAR(camera->cam->fieldOfView, sceneFieldOfView, 0.5f);
}

}  // namespace
