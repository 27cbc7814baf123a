// The table's moving parts in play on the real scene with real Bullet: flippers, plunger, kickers and
// pop bumpers driven through the player's input; nudges; a launched ball that comes round and is
// flipped back up; a cradle; the drain; every sensor and target reached by a ball on its approach.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "game/AutoPlayer.h"
#include "game/PlayStats.h"
#include "hud/Hud.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/Pusher.h"
#include "table/TableHitSwitch.h"
#include "table/TableSensor.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "tests/game/RulesFixture.h"

namespace {

using engine::Vector3;

constexpr std::int64_t FINGER_LEFT = 1, FINGER_RIGHT = 2;
constexpr float WIDTH = 720.0f, HEIGHT = 1280.0f;  // the fixture's screen, pixels
constexpr float BALL_RADIUS = 0.135f;

// Two rotations equal up to the simulation's float rounding (well under a hundredth of a degree).
bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-7f;
}

class TablePlay : public Rules {
protected:
    void SetUp() override {
        Rules::SetUp();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        Rules::TearDown();
    }

    static void Touch(std::int64_t finger, bool left) {
        // Low on the screen, where thumbs rest and no widget is.
        engine::Input::PointerDown(finger, left ? WIDTH * 0.25f : WIDTH * 0.75f, HEIGHT * 0.1f);
    }
    static void Lift(std::int64_t finger) { engine::Input::PointerUp(finger); }
    static int Plays(const std::string& speaker) {
        const auto& counts = engine::AudioSource::PlayCounts();
        auto it = counts.find(speaker);
        return it != counts.end() ? it->second : 0;
    }
    Ball& TheBall() { return *G().ball; }
    engine::RigidBody& BallBody() { return *G().ball->body; }
    // A ball a hair above the playfield at (x, z) of the table.
    Vector3 OnPlayfield(float x, float z) { return Vector3(x, TheBall().startPosition.y, z); }
    void PlaceBall(const Vector3& position, const Vector3& velocity = Vector3(0.0f)) {
        TheBall().TestReset(position);
        BallBody().SetVelocity(velocity);
    }
    // Physics steps without frames: the touch flags stay as the test set them.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            G().FixedUpdate();
            engine::PhysicsWorld::Of(loop->Scene()).Step();
        }
    }
};

TEST_F(TablePlay, AHeldFlipperSnapsToItsLimitWithOneSoundAndFallsBackWhenReleased) {
    Game& game = Play();
    Hand& left = *game.leftHand;
    const int up = Plays("upSpeaker"), down = Plays("downSpeaker");
    Touch(FINGER_LEFT, true);
    RunFrames(6);  // 0.1 s: far longer than a swing
    EXPECT_TRUE(left.touch && game.upperLeftHand->touch);
    EXPECT_FALSE(game.rightHand->touch);
    EXPECT_TRUE(Same(left.body->Rotation(), left.UpRotation())) << "held on its limit";
    EXPECT_EQ(left.body->AngularVelocity(), Vector3(0.0f));
    EXPECT_EQ(Plays("upSpeaker") - up, 2) << "one up sound for each of the two left flippers";
    RunFrames(30);
    EXPECT_TRUE(Same(left.body->Rotation(), left.UpRotation()));
    EXPECT_EQ(Plays("upSpeaker") - up, 2) << "pinned without a further sound";
    Lift(FINGER_LEFT);
    RunFrames(10);
    EXPECT_TRUE(Same(left.body->Rotation(), left.RestRotation()));
    EXPECT_EQ(Plays("downSpeaker") - down, 2);
}

TEST_F(TablePlay, AFlipperReleasedHalfWayIsDrivenBackFromWhereItIs) {
    Game& game = Play();
    Hand& right = *game.rightHand;
    const int up = Plays("upSpeaker"), down = Plays("downSpeaker");
    right.touch = true;
    Steps(6);
    const float halfWay = right.CurrentAngle();
    ASSERT_GT(halfWay, 0.0f);
    ASSERT_LT(halfWay, right.maxAngle);
    right.touch = false;
    Steps(1);
    EXPECT_LE(right.CurrentAngle(), halfWay + 0.01f) << "the change zeroed the swing before driving it back";
    Steps(40);
    EXPECT_TRUE(Same(right.body->Rotation(), right.RestRotation()));
    EXPECT_EQ(Plays("upSpeaker"), up) << "it never reached its upper limit";
    EXPECT_EQ(Plays("downSpeaker") - down, 1);
}

TEST_F(TablePlay, AKeyTappedWithinOneFrameStillFlips) {
    Game& game = Play();
    engine::Input::KeyDown(engine::Key::LeftShift);
    engine::Input::KeyUp(engine::Key::LeftShift);
    RunFrames(1);
    EXPECT_TRUE(game.leftHand->touch);
    EXPECT_LT(game.leftHand->CurrentAngle(), -1.0f) << "the flipper moved in that frame";
    RunFrames(30);
    EXPECT_FALSE(game.leftHand->touch);
    EXPECT_TRUE(Same(game.leftHand->body->Rotation(), game.leftHand->RestRotation()));
}

TEST_F(TablePlay, TouchesMoveTheFlippersOfTheirHalfOrThePlungerInTheShooterLane) {
    Game& game = Play();
    Touch(FINGER_LEFT, true);
    Touch(FINGER_RIGHT, false);
    RunFrames(1);
    for (Hand* hand :
         {game.leftHand, game.upperLeftHand, game.rightHand, game.upperRightHand, game.rpmHand}) {
        EXPECT_TRUE(hand->touch) << hand->statsKey;
    }
    EXPECT_FALSE(game.pusher->touch);
    Lift(FINGER_LEFT);
    Lift(FINGER_RIGHT);
    RunFrames(2);

    // The ball waits in the shooter lane: the right half pulls the plunger, the left does nothing,
    // and shakes neither nudge nor count.
    game.canMoveHands = false;
    Touch(FINGER_LEFT, true);
    Touch(FINGER_RIGHT, false);
    engine::Input::QueueAcceleration(0.0f, 5.0f, 0.0f, 0.016f);
    const Vector3 before = BallBody().Velocity();
    RunFrames(1);
    for (Hand* hand :
         {game.leftHand, game.upperLeftHand, game.rightHand, game.upperRightHand, game.rpmHand}) {
        EXPECT_FALSE(hand->touch) << hand->statsKey;
    }
    EXPECT_TRUE(game.pusher->touch);
    EXPECT_EQ(game.shakes, 0);
    EXPECT_LT(glm::length(BallBody().Velocity() - before), 0.3f) << "a nudge would add 0.66 units/s";
    Lift(FINGER_RIGHT);
    RunFrames(1);
    EXPECT_FALSE(game.pusher->touch) << "the left touch alone pulls nothing";

    // While the HUD takes the input the flags stay as they were read last.
    Hud::instance->PauseInput(true);
    Touch(FINGER_RIGHT, false);
    RunFrames(1);
    EXPECT_FALSE(game.pusher->touch);
    Hud::instance->PauseInput(false);
}

TEST_F(TablePlay, ThePlungerPullsBackSilentlyAndShootsTheBallUpTheLane) {
    Game& game = Play();
    game.canMoveHands = false;
    Pusher& pusher = *game.pusher;
    const int push = Plays("pushSpeaker");
    Touch(FINGER_RIGHT, false);
    RunFrames(60);
    EXPECT_NEAR(pusher.Travel(), Pusher::PULL_DEPTH, 1e-4f);
    EXPECT_LT(glm::length(pusher.body->Velocity()), 1e-3f);
    EXPECT_EQ(Plays("pushSpeaker"), push) << "the pull is silent";

    Lift(FINGER_RIGHT);
    RunFrames(1);
    float topSpeed = 0.0f;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        topSpeed = std::max(topSpeed, glm::length(BallBody().Velocity()));
    }
    EXPECT_NEAR(pusher.Travel(), 0.0f, 1e-4f);
    EXPECT_EQ(Plays("pushSpeaker") - push, 1) << "one push sound when it reaches its rest";
    // A full pull sends the ball at 12-18 units/s: round the top, and never beyond the speed cap's reach.
    EXPECT_GT(topSpeed, 12.0f);
    EXPECT_LT(topSpeed, 20.0f);

    // Pushed sideways while travelling, it is put back on its axis at its depth.
    pusher.touch = true;
    pusher.body->SetPosition(pusher.body->Position() + Vector3(0.05f, 0.0f, 0.0f));
    Steps(1);
    const Vector3 local =
        pusher.GetObject().Parent()->GetTransform().InverseTransformPoint(pusher.body->Position());
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

TEST_F(TablePlay, ShakesNudgeFiveTimesARunAndTheRunEndsAfterTwoSecondsOfTicks) {
    Game& game = Play();
    PlaceBall(OnPlayfield(-0.3f, 0.0f));
    RunFrames(1);
    for (int i = 0; i < 6; ++i) {
        engine::Input::QueueAcceleration(0.0f, 7.5f, 0.0f, 0.016f);  // a full-strength shake up the screen
    }
    const Vector3 before = BallBody().Velocity();
    RunFrames(1);
    EXPECT_EQ(game.shakes, 5) << "the sixth shake of the run is ignored";
    const Vector3 change = BallBody().Velocity() - before;
    EXPECT_GT(change.z, 4.0f) << "five nudges of 1 unit/s towards the table's top";
    EXPECT_LT(change.z, 5.5f);
    EXPECT_NEAR(change.y, 0.0f, 0.1f) << "a nudge never lifts the ball";
    // Weak readings tick the run's timer, one frame time each; frames without readings do not.
    RunFrames(200);
    EXPECT_EQ(game.shakes, 5);
    // Where the nudged ball went depends on the camera's turn (shakes are read in its frame); a ball
    // back on the plunger would block the readings, so the ticks are read with the flippers live.
    game.canMoveHands = true;
    for (int i = 0; i < 125 && game.shakes != 0; ++i) {
        engine::Input::QueueAcceleration(0.0f, 0.5f, 0.0f, 0.016f);
        RunFrames(1);
    }
    EXPECT_EQ(game.shakes, 0);
}

TEST_F(TablePlay, OneHeldTouchShiftsTheLaneLampsOnceUnlessTheBallIsInALane) {
    Game& game = Play();
    PlaceBall(OnPlayfield(-0.3f, 0.0f));
    game.rpmLights->SwitchOn(0, false);
    Touch(FINGER_RIGHT, false);
    RunFrames(5);
    EXPECT_TRUE(game.rpmLights->switches[1]->switched) << "shifted once to the right";
    EXPECT_FALSE(game.rpmLights->switches[2]->switched);
    Lift(FINGER_RIGHT);
    RunFrames(2);
    game.rpmSensorCollision = true;
    Touch(FINGER_LEFT, true);
    RunFrames(2);
    EXPECT_TRUE(game.rpmLights->switches[1]->switched) << "no shift while the ball sits in a lane";
    Lift(FINGER_LEFT);
    RunFrames(2);
}

TEST_F(TablePlay, AKickerHitWhileReturningKicksAgainWithoutASound) {
    Game& game = Play();
    Bumper& kicker = *game.leftBumper;
    engine::Collision hit;
    hit.otherBody = &BallBody();
    hit.other = &TheBall().GetObject();
    const int sounds = Plays("bumperSpeaker");
    kicker.OnCollisionBegin(hit);
    EXPECT_EQ(kicker.state, 1);
    EXPECT_EQ(Plays("bumperSpeaker") - sounds, 1);
    for (int i = 0; i < 480 && kicker.state != 2; ++i) {
        Steps(1);
    }
    ASSERT_EQ(kicker.state, 2) << "it struck out and is on its way back";
    kicker.OnCollisionBegin(hit);
    EXPECT_EQ(kicker.state, 1);
    EXPECT_EQ(Plays("bumperSpeaker") - sounds, 1) << "no sound for a kick that restarts";
    for (int i = 0; i < 960 && kicker.state != 0; ++i) {
        Steps(1);
    }
    EXPECT_EQ(kicker.state, 0);
    EXPECT_LT(glm::distance(kicker.body->Position(), kicker.minWorldPosition), 1e-3f);
}

TEST_F(TablePlay, APopBumperKicksTheBallAwayAndStaysLitAQuarterSecondAfterItsLastHit) {
    Game& game = Play();
    Mushroom& mushroom = *game.mushrooms[0];
    const Vector3 centre = mushroom.GetTransform().Position();
    // A ball rolling at it from the side comes back faster than it came.
    PlaceBall(OnPlayfield(centre.x + 0.45f, centre.z), Vector3(-3.0f, 0.0f, 0.0f));
    const int hits = Plays("bounceSpeaker");
    RunUntil([&] { return Plays("bounceSpeaker") > hits; }, 30);
    EXPECT_EQ(Plays("bounceSpeaker") - hits, 1);
    EXPECT_GT(BallBody().Velocity().x, 4.0f) << "kicked away at 5 units/s or more";

    // Two hits 0.1 s apart: lit until 0.25 s after the second.
    engine::Collision hit;
    hit.otherBody = &BallBody();
    hit.normal = Vector3(1.0f, 0.0f, 0.0f);
    RunFrames(30);
    mushroom.OnCollisionBegin(hit);
    RunFrames(6);
    mushroom.OnCollisionBegin(hit);
    RunFrames(14);
    EXPECT_GT(mushroom.glowTimer, 0.0f);
    EXPECT_TRUE(mushroom.pointLight->enabled);
    RunFrames(2);
    EXPECT_FALSE(mushroom.pointLight->enabled);
    mushroom.OnCollisionBegin(hit);
    mushroom.Blink();
    EXPECT_FALSE(mushroom.pointLight->enabled) << "Blink darkens a pop bumper a hit has just lit";
}

TEST_F(TablePlay, TheBallsCapEngineColoursAndPause) {
    Game& game = Play();
    Ball& ball = TheBall();
    game.state = Game::STATE_PAUSED;  // the test steps the ball's hook by itself
    const float at = std::sqrt(324.0f) / std::sqrt(2.0f);
    for (float squared : {324.0f, 324.01f}) {
        const float side = std::sqrt(squared / 2.0f);
        PlaceBall(OnPlayfield(-0.3f, 2.0f) + Vector3(0.0f, 1.0f, 0.0f), Vector3(side, 0.0f, side));
        const Vector3 v = ball.body->Velocity();
        ball.ManagedFixedUpdate();
        EXPECT_EQ(ball.body->Velocity(), glm::dot(v, v) > 324.0f ? v * 0.9f : v) << squared;
    }
    (void)at;

    ball.SetGlowColor(0.0005f, 0.0f, 0.0f);
    EXPECT_FALSE(ball.pointLight->enabled);
    ball.SetGlowColor(0.002f, 0.0f, 0.0f);
    EXPECT_TRUE(ball.pointLight->enabled);
    EXPECT_FLOAT_EQ(ball.pointLight->color.r, 0.002f);
    ball.ResetMaterialColors();
    EXPECT_FALSE(ball.pointLight->enabled);

    ball.SetEngine(4.0f);
    for (int i = 0; i < 30; ++i) {
        ball.UpdateEngine();
    }
    EXPECT_GT(ball.currEngineVolume, 0.5f);
    ball.ResetEngine();
    EXPECT_EQ(ball.currEngineVolume, 0.0f);
    EXPECT_EQ(ball.dstEngineVolume, 0.0f);

    PlaceBall(OnPlayfield(-0.3f, 2.0f), Vector3(1.0f, 0.0f, 2.0f));
    ball.Pause();
    ball.body->SetVelocity(Vector3(0.0f));
    ball.Pause();
    EXPECT_EQ(ball.pausedVelocity, Vector3(1.0f, 0.0f, 2.0f)) << "a second Pause keeps the first capture";
    ball.Resume();
    ball.Resume();
    EXPECT_FALSE(ball.paused);
}

TEST_F(TablePlay, ALaunchedBallComesRoundAndTheBotFlipsItBackUp) {
    Game& game = Play();
    game.canMoveHands = false;
    game.rpm = 7;  // no RPM letter to win: the bot does not keep the ball up at the RPM flipper
    AutoPlayer bot;
    PlayStats::Get().Clear();
    bool launched = false, flippedUp = false;
    double now = 0.0;
    int flipperHits = 0;
    for (int frame = 0; frame < 60 * 90 && !flippedUp; ++frame) {
        bot.Act(game, now, static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
        RunFrames(1);
        now += FRAME_TIME;
        launched = launched || game.canMoveHands;
        int hits = 0;
        for (const char* key : {"flipper:left", "flipper:right"}) {
            auto it = PlayStats::Get().hits.find(key);
            hits += it != PlayStats::Get().hits.end() ? static_cast<int>(it->second) : 0;
        }
        if (hits > flipperHits) {
            flipperHits = hits;
        }
        // Back up the table from the lower flippers, faster than it could roll.
        flippedUp = flipperHits > 0 && BallBody().Position().z < -2.0f && BallBody().Velocity().z > 4.0f;
    }
    EXPECT_TRUE(launched) << "the ball left the shooter lane";
    EXPECT_TRUE(flippedUp) << "a lower flipper sent the ball back up the table";
}

TEST_F(TablePlay, ABallCaughtOnARaisedFlipperStaysCradledForTenSeconds) {
    Game& game = Play();
    const Vector3 pivot = game.leftHand->GetTransform().Position();
    Touch(FINGER_LEFT, true);
    RunFrames(10);
    // Dropped onto the raised flipper's tip side, it rolls down to the crotch beside the inlane guide.
    PlaceBall(OnPlayfield(pivot.x + 0.45f, pivot.z + 0.45f));
    RunFrames(120);
    const Vector3 caught = BallBody().Position();
    EXPECT_LT(glm::distance(caught, pivot), 0.6f) << "it came to rest on the flipper";
    float farthest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        RunFrames(1);
        farthest = std::max(farthest, glm::distance(BallBody().Position(), caught));
    }
    EXPECT_LT(farthest, BALL_RADIUS) << "held for 10 s";
    // Let go, it rolls down the flipper, and a flip at the flipper's middle throws it up the table.
    Lift(FINGER_LEFT);
    RunUntil([&] { return glm::distance(BallBody().Position(), pivot) > 0.5f; }, 60);
    Touch(FINGER_LEFT, true);
    float topSpeed = 0.0f, highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        topSpeed = std::max(topSpeed, BallBody().Velocity().z);
        if (BallBody().Position().z < 0.0f) {  // below the ramps' mouths
            highest = std::max(highest, BallBody().Position().y - caught.y);
        }
    }
    EXPECT_GT(topSpeed, 8.0f) << "fast enough to reach the top of the table";
    EXPECT_LT(highest, 0.3f) << "the ball stays on the playfield, far below the glass";
    Lift(FINGER_LEFT);
}

TEST_F(TablePlay, ADrainedBallIsCountedAndAnotherServed) {
    Game& game = Play();
    PlayStats::Get().Clear();
    game.playTime = 30.0f;  // past the false-start time
    PlaceBall(OnPlayfield(game.leftHand->GetTransform().Position().x + 0.98f, -4.6f));
    RunUntil([&] { return PlayStats::Get().ballsDrained > 0; }, 180);
    EXPECT_EQ(PlayStats::Get().ballsDrained, 1);
    RunUntil([&] { return game.state == Game::STATE_PLAY && !game.canMoveHands; }, 60 * 40);
    EXPECT_EQ(game.state, Game::STATE_PLAY);
    EXPECT_LT(glm::distance(BallBody().Position(), TheBall().startPosition), 0.3f) << "on the plunger";
}

TEST_F(TablePlay, ATapOfTheHoldingFlipperPassesTheBallToTheOtherFlipper) {
    Game& game = Play();
    const Vector3 pivot = game.leftHand->GetTransform().Position();
    const Vector3 other = game.rightHand->GetTransform().Position();
    Touch(FINGER_LEFT, true);
    RunFrames(10);
    PlaceBall(OnPlayfield(pivot.x + 0.45f, pivot.z + 0.45f));
    RunFrames(120);
    ASSERT_LT(glm::distance(BallBody().Position(), pivot), 0.6f) << "cradled";
    // A short tap: the flipper drops part of the way and comes back up under the ball, popping it
    // across (a longer one lets the flipper fall all the way and catches the ball again).
    Lift(FINGER_LEFT);
    RunFrames(4);  // a tap of about 65 ms
    Touch(FINGER_LEFT, true);
    const bool across = RunUntil(
        [&] {
            return glm::distance(BallBody().Position(), other) < 0.7f &&
                   BallBody().Position().x > other.x - 0.7f;
        },
        120);
    EXPECT_TRUE(across) << "the ball ended at (" << BallBody().Position().x << ", " << BallBody().Position().z
                        << ")";
    Lift(FINGER_LEFT);
}

}  // namespace
