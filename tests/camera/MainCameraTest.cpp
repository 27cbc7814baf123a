// The main camera's own states on a small scene: a table object with the camera and the ball as its
// children, and a controller that is only the fields the camera reads.

#include "camera/MainCamera.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"
#include "game/Game.h"
#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"
#include "table/Ball.h"

namespace {

using engine::Vector3;

constexpr float TOLERANCE = 1e-4f;  // scene units

// Each axis is checked on its own, so the tolerance bounds the error per component rather than the
// distance between the points. The checks are not fatal: a wrong vector reports each axis that is
// off, and the test goes on.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The scene is not started here. Tests change the camera's fields, the ball or the controller
// directly and then step the camera by hand with Frames().
class MainCameraTest : public testing::Test {
protected:
    void SetUp() override {
        // The frame time is static, so what an earlier test left in it has to be cleared first.
        engine::Time::Reset();
        table = &scene.CreateObject("table");
        camera = &scene.CreateObject("Main Camera", table).AddComponent<MainCamera>();
        ball = &scene.CreateObject("ball", table).AddComponent<Ball>();
        game = &scene.CreateObject("controller").AddComponent<Game>();
        game->table = table;
        game->ball = ball;
        game->tableBounds.center = Vector3(0.0f, 0.0f, 0.0f);
        // Extents are half sizes, measured from the centre.
        game->tableBounds.extents = Vector3(2.8f, 0.05f, 5.5f);  // z from -5.5 to 5.5
        Game::instance = game;
    }
    // The controller belongs to the scene, which dies with the fixture after this call. Clearing
    // the static pointer keeps it from outliving the object.
    void TearDown() override { Game::instance = nullptr; }

    // Time moves on before the update, so the camera sees this frame's duration and not the
    // previous one's.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(seconds);
            camera->ManagedUpdate();
        }
    }
    // The ball is the table's child, so the position is in the table's frame and the ball goes
    // along when a test moves or turns the table.
    void PlaceBall(const Vector3& local) { ball->GetTransform().SetLocalPosition(local); }
    Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
    // The ball's direction against the camera's view direction, degrees.
    float AngleToBall() const {
        const Vector3 toBall = glm::normalize(ball->GetTransform().Position() - CameraPosition());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        return glm::degrees(
            std::acos(std::clamp(glm::dot(toBall, camera->GetTransform().Forward()), -1.0f, 1.0f)));
    }

    // The scene owns the objects and components that the pointers below refer to, so they are
    // valid as long as it is.
    engine::Scene scene{"camera"};
    engine::Object* table = nullptr;
    MainCamera* camera = nullptr;
    Ball* ball = nullptr;
    Game* game = nullptr;
};

TEST_F(MainCameraTest, MoveToReachesItsEndPoseInItsTimeAndThenTheNextState) {
    const Vector3 start(0, 4, -8), end(1, 2, -5), target(1, 0, 0);
    camera->GetTransform().SetPosition(start);
    camera->GetTransform().SetRotation(engine::Rotation::LookRotation(Vector3(0, 0, 1)));
    // Read before the move begins, because the aim glides from this point to the target.
    const Vector3 startTarget = camera->LookAtPoint();
    camera->MoveTo(end, target, 1.0f, MainCamera::STATE_MOVE_ENDED);
    // The move lasts 1 s, so the fraction equals the seconds passed. After two frames of 0.3 s the
    // camera is at (0, 4, -8) + 0.6 * (1, -2, 3) = (0.6, 2.8, -6.2).
    for (const float fraction : {0.3f, 0.6f, 0.9f}) {
        Frames(1, 0.3f);
        EXPECT_EQ(camera->state, MainCamera::STATE_MOVE_TO);
        EXPECT_FALSE(camera->MoveEnded());
        ExpectNear(CameraPosition(), start + (end - start) * fraction, TOLERANCE, "position");
        // The point looked at moves in a straight line, and the view direction follows from it and
        // the current position. Blending the two rotations instead would give other directions on
        // the way.
        const Vector3 aim = startTarget + (target - startTarget) * fraction;
        ExpectNear(camera->GetTransform().Forward(), glm::normalize(aim - CameraPosition()), TOLERANCE,
                   "aim");
    }
    Frames(1, 0.3f);  // 1.2 s: clamped to the end, and already the next state in this frame
    EXPECT_FLOAT_EQ(camera->moveTime, 1.0f);
    EXPECT_TRUE(camera->MoveEnded());
    ExpectNear(CameraPosition(), end, 1e-6f, "end position");
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(target - end), 1e-5f, "end aim");
    Frames(5, 0.3f);
    EXPECT_TRUE(camera->MoveEnded()) << "the end pose holds until another operation";
    ExpectNear(CameraPosition(), end, 1e-6f, "held");

    // The explicit form starts from the pose it is given, not from where the camera stands.
    camera->MoveTo(Vector3(5, 5, 5), Vector3(5, 0, 6), Vector3(-5, 5, 5), Vector3(-5, 0, 6), 2.0f,
                   MainCamera::STATE_IDLE);
    // A quarter of the 2 s has passed: x = 5 - 0.25 * 10 = 2.5.
    Frames(1, 0.5f);
    ExpectNear(CameraPosition(), Vector3(2.5f, 5, 5), TOLERANCE, "explicit start");
    // Half seconds add up without rounding in binary, so the total is exactly 2 and the comparison
    // at the limit is really tested.
    Frames(3, 0.5f);  // at exactly 2 s the move is still on: it ends once its time is passed
    EXPECT_EQ(camera->state, MainCamera::STATE_MOVE_TO);
    Frames(1, 0.5f);
    EXPECT_EQ(camera->state, MainCamera::STATE_IDLE);
    ExpectNear(CameraPosition(), Vector3(-5, 5, 5), 1e-6f, "explicit end");
}

TEST_F(MainCameraTest, FollowChasesAPointDerivedFromTheBallAtBothEndsOfTheTable) {
    // The table turned and moved: the chase point is in its frame.
    table->GetTransform().SetPosition(Vector3(1, 0.5f, 2));
    table->GetTransform().SetRotation(engine::Euler::ToQuaternion(Vector3(0, 30, 0)));
    struct Case {
        Vector3 ball;   // in the table's frame
        Vector3 chase;  // where the camera settles, table frame
    };
    // The ball's x is dropped: the camera stays on the centre line. Its height above the ball
    // grows from 1.5 at the low edge to 2 at the high edge, hence 1.75 in the middle. At the low
    // edge z stops at -5.5 + 0.5 = -5.
    const Case cases[] = {
        {Vector3(1.0f, 0.185f, -5.5f), Vector3(0, 0.185f + 1.5f, -5.0f)},  // low edge: clamped, 1.5 above
        {Vector3(-2.0f, 0.185f, 5.5f), Vector3(0, 0.185f + 2.0f, 3.5f)},   // high edge: 2 back, 2 above
        {Vector3(0.5f, 0.9f, 0.0f), Vector3(0, 0.9f + 1.75f, -2.75f)},     // middle, on a ramp
    };
    for (const Case& c : cases) {
        PlaceBall(c.ball);
        camera->FollowBall();
        EXPECT_EQ(camera->state, MainCamera::STATE_FOLLOW_BALL);
        // Fifteen seconds of frames, enough for the glide from the previous case's pose to settle
        // within the tolerance below.
        Frames(900, 1.0f / 60.0f);
        // The cases are in the table's frame and the camera position is in world space, so the
        // expected point is converted first.
        ExpectNear(CameraPosition(), table->GetTransform().TransformPoint(c.chase), 1e-3f, "chase point");
        EXPECT_LT(AngleToBall(), 0.05f) << "looks at the ball";
        ExpectNear(camera->followPosition, CameraPosition(), 1e-6f, "follow pose kept");
        ExpectNear(camera->prevTargetPosition, camera->followTarget, 1e-6f, "aim kept");
    }
}

TEST_F(MainCameraTest, FollowStaysWithinTheFollowPathsBoundsWhileTheBallRunsAround) {
    PlaceBall(Vector3(2.5f, 0.185f, -4.2f));
    // The bounds below are checked from the first frame, so the camera has to start inside them:
    // 1.7 is just above the lowest height allowed, 0.185 + 1.5 = 1.685.
    camera->GetTransform().SetPosition(Vector3(0, 1.7f, -5.0f));
    camera->FollowBall();
    // A fixed seed repeats the same run of the ball, so a failing frame number can be looked up
    // again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-2.6f, 2.6f), along(-5.4f, 5.4f), height(0.185f, 1.2f);
    Vector3 goal(0.0f, 0.185f, 0.0f);
    Vector3 local(2.5f, 0.185f, -4.2f);
    // Starting values that the first frame's distance replaces.
    float nearest = 1e9f, farthest = 0.0f;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // A new goal each 0.75 s, in which the ball can cover 9 units. Frame 0 already picks one,
        // so the goal set above is not used.
        if (frame % 45 == 0) {
            goal = Vector3(across(random), height(random), along(random));
        }
        const Vector3 step = goal - local;
        const float speed = 12.0f / 60.0f;  // 12 units/s
        // A remainder shorter than one frame's travel is taken whole. The ball then stops on the
        // goal without overshooting, and a zero step is never normalized.
        local += glm::length(step) > speed ? glm::normalize(step) * speed : step;
        PlaceBall(local);
        Frames(1, 1.0f / 60.0f);
        const Vector3 p = CameraPosition();
        // The table is not moved in this test, so world coordinates can be held against its bounds
        // directly. A fatal check ends the run at the first bad frame instead of reporting
        // thousands.
        ASSERT_NEAR(p.x, 0.0f, 1e-5f) << "on the centre line, frame " << frame;
        ASSERT_GE(p.y, 0.185f + 1.5f - 1e-4f)
            << "never lower than 1.5 above the lowest ball, frame " << frame;
        // The highest ball plus the largest height above it: 1.2 + 2 = 3.2.
        ASSERT_LE(p.y, 1.2f + 2.0f + 1e-4f) << frame;
        ASSERT_GE(p.z, -5.5f + 0.5f - 1e-4f) << "never back past the low edge's clamp, frame " << frame;
        ASSERT_LE(p.z, 5.4f - 2.0f + 1e-4f) << frame;
        const float distance = glm::length(ball->GetTransform().Position() - p);
        nearest = std::min(nearest, distance);
        farthest = std::max(farthest, distance);
    }
    EXPECT_GT(nearest, 1.0f);
    EXPECT_LT(farthest, 8.0f);
}

TEST_F(MainCameraTest, ASensorAnchorWithMultiplierTenTakesTheCameraThereInOneFrame) {
    engine::Object& anchor = scene.CreateObject("pusherCamera", table);
    // Off the centre line and behind z = -5, so a pose the follow path itself would not give: the
    // anchor replaces the chase point and is not clamped to its bounds.
    anchor.GetTransform().SetPosition(Vector3(1.9f, 1.75f, -6.4f));
    PlaceBall(Vector3(2.565f, 0.185f, -4.24f));
    camera->GetTransform().SetPosition(Vector3(0, 2, -4));
    camera->FollowBall();
    game->sensorCamera = &anchor;
    game->sensorCameraLerpSpeedMultiplier = 10.0f;
    // The anchor is about 3 units away, and this single frame has to cover it.
    Frames(1, 0.05f);
    ExpectNear(CameraPosition(), Vector3(1.9f, 1.75f, -6.4f), 1e-6f, "on the anchor");
    EXPECT_LT(AngleToBall(), 0.01f);

    game->sensorCameraLerpSpeedMultiplier = 1.0f;  // multiplier 1: an ordinary glide
    anchor.GetTransform().SetPosition(Vector3(1.0f, 2.0f, -6.0f));
    Frames(1, 0.05f);
    // The anchor moved about 1.02 units, so more than 0.5 left means that the frame covered at
    // most about half of the way.
    EXPECT_GT(glm::length(CameraPosition() - Vector3(1.0f, 2.0f, -6.0f)), 0.5f);
}

TEST_F(MainCameraTest, TheSavedPoseComesBackInOneSecondAndTheSavedStateGoesOn) {
    EXPECT_TRUE(camera->ReturnedToSavedPosition()) << "true when no game was loaded";
    PlaceBall(Vector3(0.3f, 0.185f, 1.0f));
    camera->GetTransform().SetPosition(Vector3(0.0f, 2.5f, -1.0f));
    camera->GetTransform().SetRotation(engine::Rotation::LookRotation(Vector3(0.2f, -0.6f, 1.0f)));
    camera->FollowBall();
    // A few frames of following, so that the saved pose is one the camera reached by itself.
    Frames(10, 1.0f / 60.0f);
    const Vector3 savedAt = CameraPosition();
    const engine::Quaternion savedTurn = camera->GetTransform().Rotation();
    ValueWriter writer;
    camera->Save(writer);
    // 2 + 108 + 8 = 118 bytes. A field added to the record changes this sum and has to be read
    // back in Load as well.
    EXPECT_EQ(writer.Bytes().size(), 2u + 9u * 12u + 2u * 4u);  // two bytes, nine vectors, two floats

    camera->GetTransform().SetPosition(Vector3(5, 5, 5));  // somewhere else, as after the menus
    camera->GetTransform().SetRotation(engine::IdentityRotation());
    camera->state = MainCamera::STATE_IDLE;
    ValueReader reader(writer.Bytes());
    ASSERT_TRUE(camera->Load(reader));
    // Loading does not resume the saved state at once. That state waits in savedState while the
    // camera glides back to the saved pose.
    EXPECT_EQ(camera->state, MainCamera::STATE_MOVE_SAVED_POSITION);
    EXPECT_EQ(camera->savedState, MainCamera::STATE_FOLLOW_BALL);
    EXPECT_FALSE(camera->ReturnedToSavedPosition());
    Frames(5, 1.0f / 60.0f);
    EXPECT_GT(glm::length(CameraPosition() - savedAt), 1.0f) << "on its way";
    // 59 frames in all, about 0.983 s, so the one second of the glide is not over yet.
    Frames(54, 1.0f / 60.0f);
    EXPECT_FALSE(camera->ReturnedToSavedPosition());
    // The extra 0.01 s brings the total to about 1.01 s, clearly past the limit whatever the
    // rounding of the 59 frames before.
    engine::Time::BeginFrame(1.0f / 60.0f + 0.01f);
    camera->ManagedUpdate();  // past one second: exactly the saved pose, and following again
    EXPECT_TRUE(camera->ReturnedToSavedPosition());
    EXPECT_EQ(camera->state, MainCamera::STATE_FOLLOW_BALL);
    ExpectNear(CameraPosition(), savedAt, 1e-4f, "saved position");
    EXPECT_LT(engine::Rotation::Angle(camera->GetTransform().Rotation(), savedTurn), 0.05f);

    // A record cut short: what was read stays, and the camera does not glide to a half-read pose.
    camera->state = MainCamera::STATE_IDLE;
    const std::vector<std::uint8_t> cut(writer.Bytes().begin(), writer.Bytes().begin() + 10);
    ValueReader shortReader(cut);
    EXPECT_FALSE(camera->Load(shortReader));
    EXPECT_EQ(camera->state, MainCamera::STATE_IDLE);
}

TEST_F(MainCameraTest, OneFrameStatesEndInIdle) {
    for (const std::uint8_t state :
         {MainCamera::STATE_RETURN_ANIMATION, MainCamera::STATE_START_TUTORIAL,
          MainCamera::STATE_START_INSERT_COIN, MainCamera::STATE_RESUME_ANIMATOR}) {
        camera->state = state;
        Frames(1, 1.0f / 60.0f);
        EXPECT_EQ(camera->state, MainCamera::STATE_IDLE) << MainCamera::StateName(state);
    }
    EXPECT_STREQ(MainCamera::StateName(MainCamera::STATE_START_INSERT_COIN), "STATE_START_INSERT_COIN");
    // A number without a state gives an empty string and not null, so the name can be printed
    // without a check.
    EXPECT_STREQ(MainCamera::StateName(9), "");
}

}  // namespace
