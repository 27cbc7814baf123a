// The table rules on the real table scene: the scoring formula, the pop-bumper and kicker windows,
// ramps and the repeated-ramp award, the drain, the extra ball, the score-multiplier points and the
// sensor zones.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "hud/DisplayText.h"
#include "table/Ball.h"
#include "table/ElectricPlate.h"
#include "table/TableHitSwitch.h"
#include "table/TableSwitch.h"
#include "tests/game/RulesFixture.h"

namespace {

// Drives the rule handlers on a live table and checks the score, timers, lamps, flags and counters
// they leave behind. Each test takes its game from Play(), writes the Game fields a rule depends
// on, then reports a collision or a sensor directly instead of steering a ball there. Awards are
// checked as the difference from a score read just before the hit, because the score keeps growing
// through a test. Time passes through RunFrames at 60 frames a second, so 294 frames are 4.9 s.
// State carries over from one step to the next, so the order of steps matters and leftovers are
// cleared where a later check would see them.
TEST_F(Rules, TheScoringFormulaAppliesEveryFactorIn32BitFloats) {
    Game& game = Play();
    struct Case {
        int speed;
        std::uint8_t multiplier;
        bool nitros, drift, korvane;
        int award;
        int points;
        std::uint8_t type;
        const char* text;
    };
    const std::uint8_t SMALL = DisplayText::TYPE_SMALL_SCORE, BIG = DisplayText::TYPE_BIG_SCORE;
    // The rows work out as award x (1 + speed / 100) x multiplier, times 2.5 for nitros, 5 for
    // drift and 10 for korvane. For example 1000 at 40 km/h, x3 with nitros, is 1000 x 1.4 x 3 x
    // 2.5 = 10 500. Fractions are cut, not rounded, and the text turns from small to big between 9
    // 999 and 10 000 points. The last row would come to 2 625 000 000, beyond a signed 32-bit
    // integer.
    const Case cases[] = {
        {5, 1, false, false, false, 100, 104, SMALL, "104"},  // 1.05 in floats is just below 1.05
        {35, 1, false, false, false, 100, 135, SMALL, "135"},
        {0, 1, false, false, false, 9999, 9999, SMALL, "9 999"},
        {0, 1, false, false, false, 10000, 10000, BIG, "10 000"},
        {0, 1, false, true, false, 100, 500, SMALL, "500"},
        {40, 3, true, false, false, 1000, 10500, BIG, "10 500"},
        {85, 2, false, true, false, 500, 9250, SMALL, "9 250"},
        {165, 1, false, false, true, 100, 2650, SMALL, "2 650"},
        {120, 5, true, false, true, 250, 68749, BIG, "68 749"},  // 68 750 in exact arithmetic
        {200, 7, true, true, true, 100, 262500, BIG, "262 500"},
        {200, 7, true, true, true, 1000000, 2147483647, BIG, "2 147 483 647"},  // held at the 32-bit end
    };
    for (const Case& c : cases) {
        game.speed = c.speed;
        game.scoreMultiplier = c.multiplier;
        game.nitros = c.nitros;
        game.drift = c.drift;
        game.korvane = c.korvane;
        const std::int64_t before = game.score;
        game.AddScore(c.award);
        EXPECT_EQ(game.score - before, c.points) << c.award << " at " << c.speed << " km/h";
        EXPECT_EQ(LastText(), c.text);
        EXPECT_EQ(LastType(), c.type) << c.text;
    }
    EXPECT_EQ(game.ruleCounters.bestScore, game.score);

    // The last row leaves 200 km/h, x7 and all three modes on; with them cleared the award is paid
    // as it stands, and the label goes in front of the number.
    game.speed = 0;
    game.scoreMultiplier = 1;
    game.nitros = game.drift = game.korvane = false;
    game.AddScore(100, "BONUS");
    EXPECT_EQ(LastText(), "BONUS 100");
}

TEST_F(Rules, PopBumperAndKickerHitsRaiseTheirFactorWithinFiveSeconds) {
    Game& game = Play();
    // Pointers to members let the same steps run for both kinds of hit, each with its own factor
    // and hit count.
    struct Kind {
        void (Game::*hit)();
        std::uint8_t Game::*factor;
        int Game::*hits;
    };
    for (const Kind& kind :
         {Kind{&Game::CollisionWithMushroom, &Game::mushroomMultiplier, &Game::mushroomHits},
          Kind{&Game::CollisionWithBumper, &Game::bumperMultiplier, &Game::bumperHits}}) {
        std::int64_t before = game.score;
        (game.*kind.hit)();
        EXPECT_EQ(game.score - before, 100);
        RunFrames(294);  // 4.9 s
        before = game.score;
        (game.*kind.hit)();
        EXPECT_EQ(game.score - before, 200) << "the second hit within the window";
        RunFrames(306);  // 5.1 s
        EXPECT_EQ(game.*kind.factor, 1);
        before = game.score;
        (game.*kind.hit)();
        EXPECT_EQ(game.score - before, 100) << "the window had closed";

        // The factor stops at 100; every 100th hit of the ball is an extra-ball point.
        game.*kind.factor = 100;
        // From 98 the first hit makes 99 and earns nothing, the second makes 100 and earns the
        // point. Both come with the factor already at 100, so they also show that it does not
        // climb further.
        game.*kind.hits = 98;
        const std::uint8_t points = game.extraBallPoints;
        (game.*kind.hit)();
        EXPECT_EQ(game.*kind.factor, 100);
        EXPECT_EQ(game.extraBallPoints, points);
        (game.*kind.hit)();
        EXPECT_EQ(game.extraBallPoints, points + 1);
        // Back to 1, or the drift check after the loop would pay through a leftover factor of 100.
        game.*kind.factor = 1;
    }
    game.drift = true;  // a mode pays 10 000 a hit instead of 100
    // 10 000 for the hit, times 5 for drift, with the hit factor at 1, makes 50 000.
    std::int64_t before = game.score;
    game.CollisionWithMushroom();
    EXPECT_EQ(game.score - before, 50000);
}

TEST_F(Rules, RampsMadeWithinEightSecondsOfEachOtherPayTheRepeatedRampAward) {
    Game& game = Play();
    const std::int64_t start = game.score;
    Pass(TableSensor::RAMP2_0);
    Pass(TableSensor::RAMP2_1);
    EXPECT_EQ(game.score, start) << "the first ramp only opens the window";
    EXPECT_EQ(game.rampHits, 1);
    // -1 means no ramp is under way: the exit has closed the one its entry opened.
    EXPECT_EQ(game.ramp, -1);
    EXPECT_FLOAT_EQ(game.rampTimer.time, 8.0f);
    // The award is 100 000 times the factor, which rises after each payment: 1, 2, 3, and 4 is
    // left for the next ramp. The three rounds span 21 s, so they pass only if every exit opens a
    // fresh eight-second window.
    for (int award : {100000, 200000, 300000}) {
        RunFrames(420);  // 7 s
        const std::int64_t before = game.score;
        Pass(TableSensor::RAMP2_0);
        Pass(TableSensor::RAMP2_1);
        EXPECT_EQ(game.score - before, award);
    }
    EXPECT_EQ(game.rampMultiplier, 4);

    // A flipper touched between entry and exit breaks the ramp: no award, but a ramp hit and a new window.
    Pass(TableSensor::RAMP2_0);
    game.CollisionWithHand();
    std::int64_t before = game.score;
    Pass(TableSensor::RAMP2_1);
    EXPECT_EQ(game.score, before);
    // One opening ramp, three paid ones and the broken one make five hits.
    EXPECT_EQ(game.rampHits, 5);
    EXPECT_FLOAT_EQ(game.rampTimer.time, 8.0f);

    // Another ramp's exit, or an exit after the window closed, pays nothing and starts over.
    Pass(TableSensor::RAMP3_0);
    Pass(TableSensor::RAMP3_1);
    // The broken ramp kept the factor at 4, so this exit pays 4 x 100 000. The window and the
    // factor are shared by the ramps, not held for each one.
    EXPECT_EQ(game.score, before + 400000) << "ramp 3 follows ramp 2 within the window";
    RunFrames(490);  // 8.2 s
    EXPECT_EQ(game.rampMultiplier, 1);
    before = game.score;
    Pass(TableSensor::RAMP3_0);
    Pass(TableSensor::RAMP3_1);
    EXPECT_EQ(game.score, before);

    // While a mode runs every completed ramp pays, window or not.
    game.nitros = true;
    // A long time on the clock keeps nitros running through the steps below, while the ramp
    // window, reopened by the last exit, is emptied. The single frame lets the game act on both
    // before the next ramp.
    game.nitrosTimer.SetTime(100.0f);
    game.rampTimer.SetTime(0.0f);
    RunFrames(1);
    before = game.score;
    Pass(TableSensor::RAMP5_0);
    Pass(TableSensor::RAMP5_1);
    // 100 000 x 2.5 for nitros, with the ramp factor back at 1.
    EXPECT_EQ(game.score - before, 250000);
    // The factor has no limit but its byte: it stays at 255 rather than wrapping to nothing.
    game.rampMultiplier = 255;
    before = game.score;
    Pass(TableSensor::RAMP5_0);
    Pass(TableSensor::RAMP5_1);
    EXPECT_EQ(game.score - before, 255 * 250000);
    EXPECT_EQ(game.rampMultiplier, 255);
    // Ramp 2 was passed five times, but the pass broken by the flipper is not counted as
    // completed.
    EXPECT_EQ(game.ruleCounters.features.at("ramp:2"), 4);
    EXPECT_EQ(game.ruleCounters.features.at("ramp:5"), 2);
    // Only paid ramps count here: three on ramp 2, one on ramp 3 and two on ramp 5.
    EXPECT_EQ(game.ruleCounters.features.at("repeated_ramp"), 6);

    // The U-turn is made in at the left orbit and out at the right one; a ball only up the right orbit
    // makes none.
    Pass(TableSensor::UTURN1);
    EXPECT_EQ(game.ruleCounters.features.at("ramp:uturn"), 0);
    Pass(TableSensor::UTURN0);
    Pass(TableSensor::UTURN1);
    EXPECT_EQ(game.ruleCounters.features.at("ramp:uturn"), 1);
}

TEST_F(Rules, EveryTwentiethRampExitIsAScoreMultiplierPoint) {
    Game& game = Play();
    for (int exit = 1; exit <= 60; ++exit) {
        Pass(TableSensor::RAMP4_1);
        // Integer division gives the expected points: 0 up to exit 19, 1 from exit 20, 3 at exit
        // 60. An exit counts here without its entry having been passed.
        EXPECT_EQ(game.scoreMultiplierPoints, exit / 20);
    }
    EXPECT_TRUE(game.scoreMultiplierEnabledCutScene) << "the third point lights the lamp";
    EXPECT_TRUE(game.cutScene);

    // The flag is still set from the third point, so it must be cleared for the check below to
    // tell whether it was raised again. Points go on being counted at x7: 80 exits make 4.
    game.scoreMultiplierEnabledCutScene = false;
    game.scoreMultiplier = 7;
    for (int exit = 1; exit <= 20; ++exit) {
        Pass(TableSensor::RAMP4_1);
    }
    EXPECT_EQ(game.scoreMultiplierPoints, 4);
    EXPECT_FALSE(game.scoreMultiplierEnabledCutScene) << "at x7 the lamp is never lit again";
}

TEST_F(Rules, TheDrainIsAFalseStartForTwentyFiveSecondsOfPlay) {
    Game& game = Play();
    const std::uint8_t balls = game.balls;
    struct Case {
        float playTime;
        bool extraBallLit;
        bool falseStart, saved, lost;
    };
    // The limit is inclusive: 25.0 s is still a false start, 25.01 s is not. Past it, a lit
    // extra-ball lamp decides between saved and lost. The last case shows that an early drain is a
    // false start even with the lamp lit, so the lamp is not what rescues the ball.
    for (const Case& c : {Case{25.0f, false, true, false, false}, Case{25.01f, false, false, false, true},
                          Case{25.01f, true, false, true, false}, Case{3.0f, true, true, false, false}}) {
        game.playTime = c.playTime;
        game.ballLostCutScene = game.ballSavedCutScene = game.cutScene = false;
        game.ignition = false;
        // The cast makes both branches void, as the conditional operator requires when one of them
        // returns nothing.
        c.extraBallLit ? (void)game.extraBallSwitch->SwitchOn(false) : game.extraBallSwitch->SwitchOff();
        ClearTexts();
        game.SensorEntered(TableSensor::HOLE);
        EXPECT_EQ(Shown(game.sFalseStart), c.falseStart) << c.playTime;
        EXPECT_EQ(game.ignition, c.falseStart);
        EXPECT_EQ(game.playTime == 0.0f, c.falseStart) << "a false start serves the ball again";
        EXPECT_EQ(game.ballSavedCutScene, c.saved) << c.playTime;
        EXPECT_EQ(game.ballLostCutScene, c.lost) << c.playTime;
        EXPECT_EQ(game.cutScene, c.saved || c.lost);
    }
    EXPECT_EQ(game.balls, balls) << "the drain itself takes no ball";

    // A ball back on the plunger early keeps its protection; later it does not.
    game.playTime = 20.0f;
    game.CollisionWithPusher();
    EXPECT_EQ(game.playTime, 0.0f);
    game.playTime = 30.0f;
    game.CollisionWithPusher();
    EXPECT_EQ(game.playTime, 30.0f);
}

TEST_F(Rules, ThreeExtraBallPointsLightBothChickLampsAndALitLampAwardsTheExtraBall) {
    Game& game = Play();
    game.AddExtraBallPoint();
    game.AddExtraBallPoint();
    EXPECT_FALSE(game.chickExtraBall0CutScene || game.chickExtraBall1CutScene);
    game.AddExtraBallPoint();
    EXPECT_TRUE(game.chickExtraBall0CutScene);
    EXPECT_TRUE(game.chickExtraBall1CutScene);

    struct Case {
        bool chick0, chick1, extraBall;
        bool target;  // the extra-ball target, else the second spot
        bool awarded;
        int spot;  // points the target pays when it awards nothing
    };
    // Each place answers to its own lamp: the target awards with chick0 lit, the second spot with
    // chick1. The other lamp does not help, and once the extra ball itself is lit neither awards
    // it again. Without an award the target pays 100 000 and the spot nothing.
    for (const Case& c :
         {Case{true, false, false, true, true, 0}, Case{false, true, false, true, false, 100000},
          Case{false, true, false, false, true, 0}, Case{true, false, false, false, false, 0},
          Case{true, true, true, true, false, 100000}, Case{true, true, true, false, false, 0}}) {
        c.chick0 ? (void)game.chickExtraBall0Switch->SwitchOn(false)
                 : game.chickExtraBall0Switch->SwitchOff();
        c.chick1 ? (void)game.chickExtraBall1Switch->SwitchOn(false)
                 : game.chickExtraBall1Switch->SwitchOff();
        c.extraBall ? (void)game.extraBallSwitch->SwitchOn(false) : game.extraBallSwitch->SwitchOff();
        // Cleared for each case, or an award from an earlier row would pass for one in this row.
        game.extraBallCutScene = false;
        const std::int64_t before = game.score;
        if (c.target) {
            game.CollisionWithHitSwitch(TableHitSwitch::EXTRA_BALL);
        } else {
            game.SensorEntered(TableSensor::EXTRA_BALL_1);
        }
        EXPECT_EQ(game.extraBallCutScene, c.awarded) << c.chick0 << c.chick1 << c.extraBall << c.target;
        EXPECT_EQ(game.score - before, c.spot);
    }
}

TEST_F(Rules, SensorZonesNameTheCameraAnchorAndSwitchTheirPlates) {
    Game& game = Play();
    struct Case {
        std::int32_t id;
        engine::Object* Game::*anchor;
        float speed;
        ElectricPlate* Game::*plate;
    };
    // A null anchor or plate marks a zone that has none. The speed is the camera's lerp multiplier
    // while the ball is in the zone; leaving puts it back to 1.
    const Case cases[] = {
        {TableSensor::DEADEND, &Game::deadEndCamera, 10.0f, nullptr},
        {TableSensor::UTURN, &Game::uTurnCamera, 10.0f, nullptr},
        {TableSensor::WRONGWAY, &Game::wrongWayCamera, 10.0f, nullptr},
        {TableSensor::DRIFT, &Game::driftLightsCamera, 1.0f, &Game::electricPlate3},
        {TableSensor::EXTRA_BALL_0, &Game::extraBall0Camera1, 1.0f, nullptr},
        {TableSensor::HAND1, &Game::hand1Camera, 1.0f, nullptr},
        {TableSensor::HAND2, &Game::hand2Camera, 1.0f, nullptr},
        {TableSensor::HAND4, &Game::hand4Camera, 1.0f, &Game::electricPlate1},
        {TableSensor::HAND5, &Game::hand5Camera, 1.0f, &Game::electricPlate2},
        {TableSensor::RPM, &Game::rpmLightsCamera, 1.0f, nullptr},
        {TableSensor::PLATE4, nullptr, 1.0f, &Game::electricPlate4},
    };
    for (const Case& c : cases) {
        // Starting from null makes the PLATE4 row meaningful: that zone must leave the camera
        // without an anchor.
        game.sensorCamera = nullptr;
        game.SensorEntered(c.id);
        EXPECT_EQ(game.sensorCamera, c.anchor != nullptr ? game.*c.anchor : nullptr) << c.id;
        EXPECT_EQ(game.sensorCameraLerpSpeedMultiplier, c.speed) << c.id;
        if (c.plate != nullptr) {
            EXPECT_TRUE((game.*c.plate)->switched) << c.id;
        }
        game.SensorExited(c.id);
        EXPECT_EQ(game.sensorCamera, nullptr) << c.id;
        EXPECT_EQ(game.sensorCameraLerpSpeedMultiplier, 1.0f) << c.id;
        if (c.plate != nullptr) {
            EXPECT_FALSE((game.*c.plate)->switched) << c.id;
        }
    }
}

TEST_F(Rules, TheShooterLaneRevsTheEngineUnlessTheBallComesFromTheParkingSpot) {
    Game& game = Play();
    game.SensorEntered(TableSensor::PARKING);
    EXPECT_FALSE(game.canMoveHands);
    EXPECT_EQ(game.sensorCamera, game.parkingCamera);
    // Zeroed first, so that a later 4.0 can only come from the sensor being entered.
    game.ball->dstEngineVolume = 0.0f;
    game.SensorEntered(TableSensor::PUSHER);
    EXPECT_EQ(game.ball->dstEngineVolume, 0.0f) << "from the parking spot the engine is left alone";
    EXPECT_EQ(game.sensorCamera, game.pusherCamera);
    game.SensorExited(TableSensor::PUSHER);
    EXPECT_TRUE(game.canMoveHands);
    EXPECT_EQ(game.sensorCamera, nullptr);
    // The exit ended the visit that began at the parking spot, so this entry counts as an ordinary
    // one and revs the engine.
    game.SensorEntered(TableSensor::PUSHER);
    EXPECT_EQ(game.ball->dstEngineVolume, 4.0f);
    EXPECT_FALSE(game.canMoveHands);
    Pass(TableSensor::RAMP1_0);
    EXPECT_EQ(game.ramp, 1);
    // Zeroed again to show that the U-turn entry revs the engine by itself. It also replaces ramp
    // 1, which was entered but not finished.
    game.ball->dstEngineVolume = 0.0f;
    game.SensorEntered(TableSensor::UTURN0);
    EXPECT_EQ(game.ramp, 4) << "the U-turn entry counts as ramp 4";
    EXPECT_EQ(game.ball->dstEngineVolume, 4.0f);
}

}  // namespace
