// The car on the real table scene: the RPM, DRIFT and NITROS letters, what a completed word asks
// for, and the end of each mode when its timer runs out in play.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "hud/DisplayText.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitch.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"
#include "tests/game/RulesFixture.h"

namespace {

TEST_F(Rules, LetterLanesScoreEachLetterOnceAndClearACompletedWordOnTheWayOut) {
    Game& game = Play();
    struct Row {
        std::int32_t firstLane;
        int letters;
        TableSwitchGroup* Game::*lamps;
        int points;
        bool Game::*inside;
    };
    // At speed 0 a completed DRIFT only asks the player to accelerate, which keeps it apart from
    // the word made at speed 5 further down.
    game.speed = 0;
    for (const Row& row :
         {Row{TableSensor::RPM0, 3, &Game::rpmLights, 100, &Game::rpmSensorCollision},
          Row{TableSensor::DRIFT0, 5, &Game::driftLights, 500, &Game::driftSensorCollision}}) {
        TableSwitchGroup& lamps = *(game.*row.lamps);
        std::int64_t before = game.score;
        game.SensorEntered(row.firstLane);
        EXPECT_TRUE(game.*row.inside);
        EXPECT_EQ(game.score - before, row.points);
        // Only the first four characters are compared: the quoted letter and the space after it.
        EXPECT_EQ(LastText().substr(0, 4), row.firstLane == TableSensor::RPM0 ? "\"R\" " : "\"D\" ");
        game.SensorExited(row.firstLane);
        EXPECT_FALSE(game.*row.inside);
        before = game.score;
        Pass(row.firstLane);
        EXPECT_EQ(game.score, before) << "a lit letter scores nothing";
        // The remaining lanes are entered but not left, so the full word stays lit long enough to
        // be checked. Leaving lane firstLane + letters - 1, the third for RPM and the fifth for
        // DRIFT, is what clears it.
        for (int letter = 1; letter < row.letters; ++letter) {
            game.SensorEntered(row.firstLane + letter);
        }
        EXPECT_TRUE(lamps.AllSwitchedOn());
        game.SensorExited(row.firstLane + row.letters - 1);
        EXPECT_FALSE(lamps.switches[0]->switched) << "the word clears as the ball leaves its last lane";
    }
    EXPECT_TRUE(game.rpmCutScene) << "RPM completed below 7 asks for an RPM step";
    EXPECT_EQ(game.scoreMultiplierPoints, 1);
    EXPECT_TRUE(Shown(game.sAccFirst)) << "DRIFT in neutral asks to accelerate first";
    EXPECT_FALSE(game.driftEnabledCutScene);
    EXPECT_EQ(game.extraBallPoints, 0);

    // At 7 000 RPM the word gives only its score-multiplier point; at speed DRIFT lights the drift lamp.
    game.rpmCutScene = false;
    game.rpm = 7;
    RpmWord();
    // The request raised by the first word was lowered by hand just above; otherwise it would
    // still be up here and hide what the second word did.
    EXPECT_FALSE(game.rpmCutScene);
    EXPECT_EQ(game.scoreMultiplierPoints, 2);
    game.speed = 5;
    for (int lane = TableSensor::DRIFT0; lane <= TableSensor::DRIFT4; ++lane) {
        Pass(lane);
    }
    EXPECT_TRUE(game.driftEnabledCutScene);
    EXPECT_EQ(game.extraBallPoints, 1);
    // The counters take a completed word whether or not it lit anything: one of each from the loop
    // and one of each from the second half.
    EXPECT_EQ(game.ruleCounters.features.at("rpm_word"), 2);
    EXPECT_EQ(game.ruleCounters.features.at("drift_word"), 2);
}

TEST_F(Rules, DuringAModeEveryLetterPaysAFlatAmountWithTheRowsSound) {
    Game& game = Play();
    // The flag and its timer are set directly, so the mode runs without its cut scene.
    game.korvane = true;
    game.korvaneTimer.SetTime(100.0f);
    struct Case {
        void (Game::*hit)(std::int32_t);
        std::int32_t id;
        int points;
    };
    // RPM1 comes twice because a repeated letter must pay again here, while outside a mode a lit
    // letter scores nothing. Each amount is 1000 times the normal one: 100, 500 and 250 points
    // become 100 000, 500 000 and 250 000.
    for (const Case& c : {Case{&Game::SensorEntered, TableSensor::RPM1, 100000},
                          Case{&Game::SensorEntered, TableSensor::RPM1, 100000},
                          Case{&Game::SensorEntered, TableSensor::DRIFT3, 500000},
                          Case{&Game::CollisionWithHitSwitch, TableHitSwitch::NITROS_O, 250000}}) {
        const std::int64_t before = game.score;
        (game.*c.hit)(c.id);
        EXPECT_EQ(game.score - before, c.points) << c.id;
    }
    // Index 1 is the lamp of the RPM1 lane entered twice above, and index 4 is the O of NITROS, so
    // both would be lit if letters still counted.
    EXPECT_FALSE(game.rpmLights->switches[1]->switched) << "letters are not collected during a mode";
    EXPECT_FALSE(game.nitrosLights->switches[4]->switched);
    EXPECT_TRUE(game.driftLights->switchSpeaker->IsPlaying());
}

TEST_F(Rules, NitrosTargetsInNeutralAskForAGearAndInGearStartNitros) {
    Game& game = Play();
    for (int target = TableHitSwitch::NITROS_N; target <= TableHitSwitch::NITROS_S; ++target) {
        const std::int64_t before = game.score;
        game.CollisionWithHitSwitch(target);
        EXPECT_EQ(game.score - before, 250) << target;
    }
    EXPECT_TRUE(Shown(game.sPutGear));
    // Targets have no way out to wait for, so in neutral the sixth hit itself clears the row,
    // unlike the lane words, which clear on leaving the last lane.
    EXPECT_FALSE(game.nitrosLights->switches[0]->switched) << "the six lamps clear at once";
    EXPECT_FALSE(game.nitrosCutScene);

    game.gear = 1;
    // The second round goes backwards, from S to N, so the word is shown to complete in either
    // order.
    for (int target = TableHitSwitch::NITROS_S; target >= TableHitSwitch::NITROS_N; --target) {
        game.CollisionWithHitSwitch(target);
    }
    EXPECT_TRUE(game.nitrosCutScene);
    EXPECT_EQ(game.extraBallPoints, 1);
    EXPECT_TRUE(game.nitrosLights->AllSwitchedOn()) << "the lamps stay lit through the mode";
    // The key ends in the target's place in the word, counted from 0, so 5 is the S. It was hit
    // once in each round, and both the neutral and the in-gear hit count.
    EXPECT_EQ(game.ruleCounters.features.at("nitros_target:5"), 2);
}

TEST_F(Rules, EachModeEndsWhenItsTimerRunsOutInPlay) {
    Game& game = Play();
    engine::Light& sun = *game.sun;
    // Nitros off: stopping it changes nothing, not even the sun.
    sun.color = engine::Color(0.2f, 0.3f, 0.4f, 1.0f);
    // The sun was given a colour that the end of a mode would replace with white, so an unwanted
    // reset would show.
    game.StopNitros();
    EXPECT_EQ(sun.color, engine::Color(0.2f, 0.3f, 0.4f, 1.0f));

    struct Mode {
        bool Game::*flag;
        CountDownTimer Game::*timer;
    };
    for (const Mode& mode : {Mode{&Game::nitros, &Game::nitrosTimer}, Mode{&Game::drift, &Game::driftTimer},
                             Mode{&Game::korvane, &Game::korvaneTimer}}) {
        game.gear = 5;
        game.rpm = 7;
        game.speed = 200;
        game.gearbox->SetGear(5, false);
        // All six lamps are lit before every mode, so the check below can tell the mode that
        // clears them from the two that leave them alone.
        game.nitrosLights->SwitchOn(0, 6);
        game.*mode.flag = true;
        (game.*mode.timer).SetTime(0.5f);
        // The red sun and white glow differ from the values expected after the mode, so the checks
        // prove that they were restored.
        sun.color = engine::Color(0.5f, 0.0f, 0.0f, 1.0f);
        Hand::SetGlowColor(1.0f, 1.0f, 1.0f);
        // At 60 frames a second, 29 frames are about 0.483 s, just short of the 0.5 s on the
        // timer. Two more make about 0.517 s, one frame past the expiry.
        RunFrames(29);
        EXPECT_TRUE(game.*mode.flag) << "0.48 s of play";
        RunFrames(2);
        EXPECT_FALSE(game.*mode.flag);
        EXPECT_EQ(sun.color, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(engine::RenderSettings::AmbientLight(), game.normalModeAmbient);
        EXPECT_EQ(Hand::glowColor.r, 0.0f);
        const bool korvane = mode.flag == &Game::korvane;
        EXPECT_EQ(game.nitrosLights->switches[0]->switched, mode.flag != &Game::nitros)
            << "only the end of nitros clears the NITROS lamps";
        // After the Korvane mode the car is back in neutral.
        EXPECT_EQ(game.gear, korvane ? 0 : 5);
        EXPECT_EQ(game.speed, korvane ? 0 : 200);
        EXPECT_EQ(game.gearbox->gear, korvane ? 0 : 5);
        // Only the game's own rpm and speed were set above, not the gauges, so both gauges still
        // read 0 after every mode.
        EXPECT_EQ(game.tachometer->rpm, 0);  // the gauges were never moved from rest otherwise
        EXPECT_EQ(game.speedometer->speed, 0);
    }
}

}  // namespace
