// Cut scenes on the real table scene: shots by importance, the table paused, the camera sent to the
// lit element, the progression applied on the first tick with its announcement, and the car driven
// from neutral through five gears into the Korvane mode by the sensors a player's shots cross.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "camera/MainCamera.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "table/Ball.h"
#include "table/Gearbox.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitch.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"
#include "tests/game/RulesFixture.h"

namespace {

using States = std::vector<std::uint8_t>;

// The hit and the word are raised in the same frame, the extra ball first, so the order of play
// can come only from the shots' importance: RPM step 1 goes ahead of extra ball 11.
TEST_F(Rules, ShotsPlayByImportanceWhateverTheOrderTheyWereRaised) {
    Game& game = Play();
    // The lamp is lit by hand before the target is hit. The extra-ball shot is expected to put it
    // out again, which is checked once the chain has run.
    game.chickExtraBall0Switch->SwitchOn(false);
    game.CollisionWithHitSwitch(TableHitSwitch::EXTRA_BALL);  // extra ball, shot 11
    RpmWord();                                                // RPM step, shot 1
    RunFrames(1);
    EXPECT_EQ(game.state, Game::STATE_SHOW_RPM);
    EXPECT_TRUE(game.paused) << "the table freezes for the shot";
    EXPECT_EQ(game.mainCamera->state, MainCamera::STATE_MOVE_TO);
    EXPECT_EQ(game.mainCamera->endPosition, game.tachometerCamera->GetTransform().Position());
    EXPECT_EQ(game.mainCamera->endTarget, game.tachometer->GetTransform().Position());
    EXPECT_EQ(game.rpm, 0) << "the step waits for the camera";
    // With the frame above this makes 56 frames at 60 Hz, just short of the 1 s flight, so a step
    // applied on arrival must not show yet.
    RunFrames(55);
    EXPECT_EQ(game.rpm, 0) << "the camera is still flying";
    ASSERT_TRUE(RunUntil([&] { return game.rpm == 1; }, 20)) << "the first tick after the 1 s flight";
    EXPECT_TRUE(Shown("1000 RPM"));
    EXPECT_EQ(game.tachometer->rpm, 1);
    EXPECT_EQ(game.speed, 0) << "in neutral the RPM step gives no speed";

    // RunChain lists the shots that start while it runs. The RPM shot was already playing, so the
    // extra ball stands alone in the list.
    const States rest = RunChain();
    EXPECT_EQ(rest, States{Game::STATE_SHOW_EXTRA_BALL});
    EXPECT_TRUE(game.extraBallSwitch->switched);
    EXPECT_FALSE(game.chickExtraBall0Switch->switched);
    EXPECT_TRUE(Shown(game.sExtraBall));
    EXPECT_FALSE(game.paused) << "play resumes after the camera flew back";
    EXPECT_EQ(game.mainCamera->state, MainCamera::STATE_FOLLOW_BALL);
    EXPECT_EQ(game.ruleCounters.cutScenes[Game::STATE_SHOW_RPM], 1);
    EXPECT_EQ(game.ruleCounters.cutScenes[Game::STATE_SHOW_EXTRA_BALL], 1);
    EXPECT_EQ(game.ruleCounters.features.at("extra_ball_lit"), 1);
}

// Ramp entry then exit, the way a made ramp crosses its sensors.
void MakeRamp(Game& game, std::int32_t entry, std::int32_t exit) {
    // The entry sensor is left before the exit sensor is touched. No frame runs in between, so a
    // caller can check the flags the sensors raise before a shot starts.
    game.SensorEntered(entry);
    game.SensorExited(entry);
    game.SensorEntered(exit);
    game.SensorExited(exit);
}

// One game is carried through the whole climb, so the totals at the end depend on each pass.
// Neutral and the five gears take seven RPM words each. A change to the number of steps or gears
// also changes the expected 42 words, 10 speed shots and 200 km/h.
TEST_F(Rules, TheCarClimbsFromNeutralThroughFiveGearsIntoTheKorvaneMode) {
    Game& game = Play();
    struct Shift {
        std::int32_t entry, exit;
    };
    // The ramp that takes each gear: ramp 1 from neutral, ramp 2 from first, the U-turn from second and
    // fourth, ramp 3 from third.
    const Shift shifts[] = {{TableSensor::RAMP1_0, TableSensor::RAMP1_1},
                            {TableSensor::RAMP2_0, TableSensor::RAMP2_1},
                            {TableSensor::UTURN0, TableSensor::UTURN1},
                            {TableSensor::RAMP3_0, TableSensor::RAMP3_1},
                            {TableSensor::UTURN0, TableSensor::UTURN1}};
    for (int gear = 0; gear <= 5; ++gear) {
        for (int step = 1; step <= 7; ++step) {
            RpmWord();
            const States shots = RunChain();
            ASSERT_FALSE(shots.empty());
            EXPECT_EQ(shots[0], Game::STATE_SHOW_RPM) << gear << "/" << step;
            EXPECT_EQ(game.rpm, step);
            // A step adds 5 km/h, and a gear begins 40 above the one before. Third gear at step 4
            // gives 40 * 2 + 5 * 5 = 105; fifth at step 7 gives 160 + 40 = 200.
            EXPECT_EQ(game.speed, gear == 0 ? 0 : 40 * (gear - 1) + 5 * (step + 1));
            const bool speedShot =
                std::find(shots.begin(), shots.end(), Game::STATE_SHOW_SPEED) != shots.end();
            // The test for a speed above zero matters in neutral, where 0 % 20 is 0 as well but no
            // speed shot may play. In a gear, steps 3 and 7 land on a multiple of 20: 20 and 40 in
            // first, 60 and 80 in second.
            EXPECT_EQ(speedShot, game.speed > 0 && game.speed % 20 == 0) << game.speed;
            if (speedShot) {
                // The dial counts in steps of 20 km/h, so 120 km/h is 6.
                EXPECT_EQ(game.speedometer->speed, game.speed / 20);
            }
        }
        // Fifth gear has no shift after it, and shifts[] has no sixth entry. Its seventh word
        // starts the mode checked below the loop.
        if (gear == 5) {
            break;
        }
        // The lamp's index is the gear being left: lamp 0 asks for the shift from neutral into
        // first.
        EXPECT_TRUE(game.gears->switches[static_cast<std::size_t>(gear)]->switched)
            << "change-gear lamp " << gear;
        EXPECT_TRUE(Shown(game.sChangeGear));
        // A ramp that is not this gear's does not shift.
        MakeRamp(game, TableSensor::RAMP5_0, TableSensor::RAMP5_1);
        // Checked with no frame run, since the sensors raise the flag at once and a started chain
        // could already have cleared it.
        EXPECT_FALSE(game.gearBoxCutScene);
        // Drops the texts of the seven steps, so the gear's announcement found below must come
        // from this shift.
        ClearTexts();
        MakeRamp(game, shifts[gear].entry, shifts[gear].exit);
        const States shots = RunChain();
        // The shot is searched for, not compared with the whole list, because the same ramp can
        // bring others: the U-turn also takes a lit score multiplier.
        EXPECT_NE(std::find(shots.begin(), shots.end(), Game::STATE_SHOW_GEARBOX), shots.end()) << gear;
        EXPECT_EQ(game.gear, gear + 1);
        EXPECT_EQ(game.rpm, 0);
        // Here gear is still the one left behind. Leaving second at 80 km/h gives 40 * 2 + 5 = 85,
        // so a shift adds the same 5 km/h as a step and the next word makes it 90.
        EXPECT_EQ(game.speed, 40 * gear + 5);
        EXPECT_EQ(game.gearbox->gear, gear + 1);
        EXPECT_TRUE(Shown(game.sGears[static_cast<std::size_t>(gear)]));
        EXPECT_FALSE(game.gears->switches[static_cast<std::size_t>(gear)]->switched);
    }
    EXPECT_TRUE(game.korvane) << "7 000 RPM in fifth gear starts the Korvane mode";
    // The clock is a flat 60 s even in fifth gear, where a clock that grows with the gear, as for
    // drift, would give 45 + 10 * 5 = 95.
    EXPECT_FLOAT_EQ(game.korvaneTimer.time, 60.0f);
    EXPECT_TRUE(Shown(game.sKorvane));
    // The sun turns dark red while its alpha stays that of the stored sunColor.
    EXPECT_EQ(game.sun->color, engine::Color(0.5f, 0.0f, 0.0f, game.sunColor.a));

    const auto& features = game.ruleCounters.features;
    for (int gear = 1; gear <= 5; ++gear) {
        EXPECT_EQ(features.at("gear:" + std::to_string(gear)), 1) << gear;
    }
    EXPECT_EQ(features.at("mode:korvane"), 1);
    EXPECT_EQ(features.at("rpm_word"), 42);
    EXPECT_EQ(game.ruleCounters.cutScenes[Game::STATE_SHOW_SPEED], 10) << "20, 40 ... 200 km/h";
    EXPECT_GE(features.at("score_multiplier:2"), 1) << "RPM words light the multiplier, the U-turn takes it";
    EXPECT_TRUE(game.chickExtraBall0Switch->switched) << "the speed steps earned extra-ball points";
    EXPECT_TRUE(game.chickExtraBall1Switch->switched);
}

TEST_F(Rules, AModesAwardAtTheEndOfAChainIsPaidOnce) {
    Game& game = Play();
    game.gear = 2;
    // The loop relies on the target ids from NITROS_N to NITROS_S being consecutive; an id put
    // between them would be hit too.
    for (int target = TableHitSwitch::NITROS_N; target <= TableHitSwitch::NITROS_S; ++target) {
        game.CollisionWithHitSwitch(target);
    }
    // Read after the hits, so points the targets may pay themselves stay out of the difference. An
    // award paid twice would show as 1 250 000.
    const std::int64_t before = game.score;
    const States shots = RunChain();
    EXPECT_EQ(shots, States{Game::STATE_SHOW_NITROS});
    EXPECT_TRUE(game.nitros);
    EXPECT_NEAR(game.nitrosTimer.time, 65.0f, 0.1f) << "45 s and 10 s a gear, counting in play";
    EXPECT_EQ(game.score - before, 625000) << "250 000 once, times nitros' 2.5";
    EXPECT_TRUE(game.nitrosLights->AllSwitchedOn());
}

TEST_F(Rules, ModeTimersGrowWithTheGearAndDriftStartsOnTheUTurn) {
    Game& game = Play();
    // The lowest and highest gears give clocks of 55 s and 95 s.
    for (int gear : {1, 5}) {
        game.gear = gear;
        game.driftSwitch->SwitchOn(false);
        game.SensorEntered(TableSensor::UTURN0);
        ASSERT_TRUE(game.driftStartCutScene);
        RunFrames(1);
        EXPECT_EQ(game.state, Game::STATE_SHOW_START_DRIFT);
        ASSERT_TRUE(RunUntil([&] { return game.drift; }, 100));
        // Compared as soon as drift turns on, before play can take time off the clock.
        EXPECT_FLOAT_EQ(game.driftTimer.time, 45.0f + 10.0f * static_cast<float>(gear));
        EXPECT_EQ(game.ball->glowColor, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        RunChain();
        EXPECT_FALSE(game.driftSwitch->switched) << "the scene puts the drift lamp out at its end";
        // While drift runs the U-turn does not start it again.
        game.driftSwitch->SwitchOn(false);
        game.SensorEntered(TableSensor::UTURN0);
        EXPECT_FALSE(game.driftStartCutScene);
        // Drift has to end here, or the second gear's U-turn would be refused just like the one
        // above.
        game.StopDrift();
        game.driftSwitch->SwitchOff();
    }
    // One start per gear; the U-turns crossed while drift ran add nothing.
    EXPECT_EQ(game.ruleCounters.features.at("mode:drift"), 2);
}

TEST_F(Rules, TheScoreMultiplierShotFramesTheLeftOrRightLamps) {
    Game& game = Play();
    struct Case {
        std::uint8_t multiplier;
        engine::Object* Game::*anchor;
    };
    for (const Case& c :
         {Case{3, &Game::scoreMultiplierLeftCamera}, Case{4, &Game::scoreMultiplierRightCamera}}) {
        game.scoreMultiplier = c.multiplier;
        game.scoreMultiplierSwitch->SwitchOn(false);
        MakeRamp(game, TableSensor::UTURN0, TableSensor::UTURN1);
        RunFrames(1);
        EXPECT_EQ(game.state, Game::STATE_SHOW_SCORE_MULTIPLIER);
        EXPECT_EQ(game.mainCamera->endPosition, (game.*c.anchor)->GetTransform().Position());
        RunChain();
        EXPECT_EQ(game.scoreMultiplier, c.multiplier + 1);
        EXPECT_EQ(game.scoreMultiplierPoints, 0);
        EXPECT_FALSE(game.scoreMultiplierSwitch->switched);
        // The lamps and announcements begin at multiplier 2, so going from 3 to 4 uses index 2,
        // which is the old multiplier less one.
        EXPECT_TRUE(
            game.scoreMultiplierSwitches->switches[static_cast<std::size_t>(c.multiplier - 1)]->switched);
        EXPECT_TRUE(Shown(game.sScoreMultipliers[static_cast<std::size_t>(c.multiplier - 1)]));
    }
}

TEST_F(Rules, TheBallLostShotLeavesNothingPendingForTheTally) {
    Game& game = Play();
    // Puts the drain well into the ball's play, so it is taken as a lost ball.
    game.playTime = 40.0f;
    game.SensorEntered(TableSensor::HOLE);
    RunFrames(1);
    EXPECT_EQ(game.state, Game::STATE_BALL_LOST);
    // A flag left set here would make the ball-lost shot look like part of a chain with more to
    // play.
    EXPECT_FALSE(game.cutScene);
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(game.mainCamera->endPosition, game.ballLostCamera->GetTransform().Position());
    EXPECT_EQ(game.ruleCounters.cutScenes[Game::STATE_BALL_LOST], 1);
}

TEST_F(Rules, ANewGameInheritsNoModeAndNoShotFromTheGameLeft) {
    Game& game = Play();
    // All three modes at once: each one's flag and clock must be cleared on its own.
    const std::pair<bool Game::*, CountDownTimer Game::*> modes[] = {{&Game::nitros, &Game::nitrosTimer},
                                                                     {&Game::drift, &Game::driftTimer},
                                                                     {&Game::korvane, &Game::korvaneTimer}};
    for (const auto& [mode, timer] : modes) {
        game.*mode = true;
        (game.*timer).SetTime(30.0f);
    }
    game.PauseGame();
    // No frame runs after these flags are set, so no shot can use them up; leaving and starting
    // anew must clear them.
    game.rpmCutScene = game.cutScene = true;  // raised just before the pause
    game.ExitGame();
    game.StartNewGame();
    for (const auto& [mode, timer] : modes) {
        EXPECT_FALSE(game.*mode);
        EXPECT_FALSE((game.*timer).IsMoreTime());
    }
    EXPECT_FALSE(game.cutScene);
    EXPECT_FALSE(game.rpmCutScene);
    // A shot flag that survived would start its scene within a frame, as in the tests above, and
    // the state would no longer be play.
    RunFrames(2);
    EXPECT_EQ(game.state, Game::STATE_PLAY);
}

}  // namespace

namespace {

// The cases share one game and run in order, so lamps, speed and play time left by one are still
// there for the next. A new case must allow for that.
TEST_F(Rules, EachLitFeaturePlaysItsShotWithItsAnnouncement) {
    Game& game = Play();
    struct Case {
        const char* feature;
        // A plain function pointer, so the lambdas in the table cannot capture and get the game as
        // their argument.
        void (*light)(Game&);
        std::uint8_t shot;
        engine::Object* Game::*anchor;
        std::string Game::*announcement;
        TableSwitch* Game::*lamp;  // lit by the shot (none: put out)
        bool lit;
    };
    const Case cases[] = {
        {"DRIFT at speed",
         [](Game& g) {
             g.speed = 5;
             // Crosses all the drift lanes, relying on consecutive ids from DRIFT0 to DRIFT4.
             for (int lane = TableSensor::DRIFT0; lane <= TableSensor::DRIFT4; ++lane) {
                 g.SensorEntered(lane);
                 g.SensorExited(lane);
             }
         },
         Game::STATE_SHOW_DRIFT, &Game::driftUTurnCamera, &Game::sDriftEnabled, &Game::driftSwitch, true},
        {"three score-multiplier points",
         [](Game& g) {
             for (int i = 0; i < 3; ++i) {
                 g.AddScoreMultiplierPoint();
             }
         },
         Game::STATE_SHOW_NEXT_SCORE_MULTIPLIER, &Game::scoreMultiplierCamera, &Game::sScoreMultiplierEnabled,
         &Game::scoreMultiplierSwitch, true},
        {"a drain with the extra ball lit",
         [](Game& g) {
             g.extraBallSwitch->SwitchOn(false);
             g.playTime = 40.0f;
             g.SensorEntered(TableSensor::HOLE);
         },
         Game::STATE_BALL_SAVED, &Game::extraBallCamera, &Game::sBallSaved, &Game::extraBallSwitch, false},
    };
    for (const Case& c : cases) {
        ClearTexts();
        c.light(game);
        RunFrames(1);
        EXPECT_EQ(game.state, c.shot) << c.feature;
        EXPECT_EQ(game.mainCamera->endPosition, (game.*c.anchor)->GetTransform().Position()) << c.feature;
        RunChain();
        EXPECT_TRUE(Shown(game.*c.announcement)) << c.feature;
        // Drift and the multiplier leave their lamps lit for the player to collect, while the
        // saved ball spends its lamp.
        EXPECT_EQ((game.*c.lamp)->switched, c.lit) << c.feature;
    }
    EXPECT_EQ(game.ruleCounters.features.at("extra_ball_used"), 1);
    // Five lanes crossed make one shot, and the later cases do not raise it again.
    EXPECT_EQ(game.ruleCounters.cutScenes[Game::STATE_SHOW_DRIFT], 1);
}

}  // namespace
