// The sounds of the table in play that a bot's run seldom or never reaches (gears, speeds, a mode, the
// repeated ramp, the saved ball, the countdown after a pause), each started when its feature happens
// on the real table scene, counted as the run's report counts them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "table/TableHitSwitch.h"
#include "table/TableSwitch.h"
#include "tests/game/RulesFixture.h"

namespace {

int Plays(const std::string& speaker) {
    const std::map<std::string, int>& counts = engine::AudioSource::PlayCounts();
    const auto it = counts.find(speaker);
    return it == counts.end() ? 0 : it->second;
}

TEST_F(Rules, EveryFeatureOfTheTableInPlayStartsItsSound) {
    Game& game = Play();
    engine::AudioSource::ResetPlayCounts();

    // Seven RPM words in neutral: RPM shots, then the change-gear shot; ramp 1 shifts into first.
    for (int step = 1; step <= 7; ++step) {
        RpmWord();
        RunChain();
    }
    EXPECT_GE(Plays("rpmSpeaker"), 7);
    EXPECT_GE(Plays("slideSpeaker"), 8);
    Pass(TableSensor::RAMP1_0);
    Pass(TableSensor::RAMP1_1);
    RunChain();
    ASSERT_EQ(game.gear, 1);
    EXPECT_EQ(Plays("gearUpSpeaker"), 1);
    // In first gear the third RPM step reaches 20 km/h: the speed shot.
    for (int step = 1; step <= 3; ++step) {
        RpmWord();
        RunChain();
    }
    EXPECT_EQ(Plays("speedSpeaker"), 1);

    // The six NITROS targets in gear start the mode: its shot and then its music.
    for (int target = TableHitSwitch::NITROS_N; target <= TableHitSwitch::NITROS_S; ++target) {
        game.CollisionWithHitSwitch(target);
    }
    RunChain();
    ASSERT_TRUE(game.nitros);
    EXPECT_EQ(Plays("burnoutSpeaker"), 1);
    EXPECT_EQ(Plays("extraModeMusicSpeaker"), 1);

    // A ramp made again within its window pays the repeated-ramp award with the ball's call-out.
    for (int ramp = 0; ramp < 2; ++ramp) {
        Pass(TableSensor::RAMP2_0);
        Pass(TableSensor::RAMP2_1);
        RunFrames(60);
    }
    EXPECT_GE(Plays("ohYeahSpeaker"), 1);

    // Pause and continue: get ready, three, two, one, go, then play.
    game.PauseGame();
    game.ContinueGame();
    ASSERT_TRUE(RunUntil([&] { return game.state == Game::STATE_PLAY; }, 900));
    RunFrames(30);
    for (const char* speaker : {"getReadySpeaker", "countdownThreeSpeaker", "countdownTwoSpeaker",
                                "countdownOneSpeaker", "goSpeaker"}) {
        EXPECT_GE(Plays(speaker), 1) << speaker;
    }

    // The lit extra ball saves the drained ball: the relieved call-out.
    game.extraBallSwitch->SwitchOn(false);
    game.PauseAllPausables();
    game.state = Game::STATE_BALL_SAVED;
    game.animFrame = 0;
    game.animationTimer.SetTime(0.033333335f);
    game.mainCamera->state = MainCamera::STATE_MOVE_ENDED;
    RunFrames(4);
    EXPECT_EQ(Plays("phewSpeaker"), 1);
}

}  // namespace
