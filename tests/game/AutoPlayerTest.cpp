// The bot's aim on the real table scene with real Bullet: its aim table loads whole, a ball dropped
// onto a flipper is caught, rests, and is flipped along the path the table promises for what the lamps
// ask for, the RPM flipper's shots, caught again and again, complete words, and a ball rolling off a
// raised lower flipper's tip is struck back up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/AutoPlayer.h"
#include "table/Ball.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "tests/game/RulesFixture.h"

namespace {

constexpr int WIDTH = 720, HEIGHT = 1280;            // the fixture's screen, pixels
constexpr float BALL_ON_PLAYFIELD = 0.05f + 0.135f;  // the ball's centre above the table's origin, units
constexpr float UP_THE_TABLE = -1.0f;                // table z above the slingshots, units

bool Reaches(const AimPath& path, const std::string& name) {
    return std::any_of(path.begin(), path.end(), [&](const AimEvent& event) { return event.name == name; });
}

class AutoPlayerAim : public Rules {
protected:
    void SetUp() override {
        Rules::SetUp();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        Rules::TearDown();
    }

    // Drops the ball at (x, z) of the table's frame and lets the bot play until done() or seconds pass.
    template <class Done>
    bool BotPlays(AutoPlayer& bot, float x, float z, float seconds, Done done) {
        Game& game = G();
        game.playTime = 100.0f;  // well past the false start
        game.ball->TestReset(
            game.table->GetTransform().TransformPoint(engine::Vector3(x, BALL_ON_PLAYFIELD, z)));
        double now = 0.0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !done(); ++frame) {
            bot.Act(game, now, WIDTH, HEIGHT);
            RunFrames(1);
            now += FRAME_TIME;
        }
        return done();
    }
};

TEST_F(AutoPlayerAim, TheAimTableKnowsEveryFlipperAndThePlunger) {
    const AutoPlayer bot;
    const AimTable& aim = bot.Aim();
    ASSERT_FALSE(aim.flips.empty());
    for (const char* flipper : {"hand1", "hand2", "hand3", "hand4", "hand5"}) {
        const AimCradle* cradle = aim.Find(flipper);
        ASSERT_NE(cradle, nullptr) << flipper;
        ASSERT_EQ(cradle->shots.size(), aim.flips.size()) << flipper;
        EXPECT_GE(cradle->shots.front().size(), 40u) << flipper;
    }
    EXPECT_GE(aim.launches.size(), 30u);
    const auto any = [](const std::vector<std::vector<AimPath>>& flips, const std::string& name) {
        return std::any_of(flips.begin(), flips.end(), [&](const std::vector<AimPath>& paths) {
            return std::any_of(paths.begin(), paths.end(),
                               [&](const AimPath& path) { return Reaches(path, name); });
        });
    };
    EXPECT_TRUE(any(aim.Find("hand4")->shots, "ramp:1")) << "the upper left flipper makes ramp 1";
    EXPECT_TRUE(any(aim.Find("hand3")->shots, "RPM2")) << "the RPM flipper feeds the RPM lanes";
    EXPECT_TRUE(any(aim.Find("hand1")->shots, "EXTRA_BALL_1"))
        << "a lower flipper reaches the extra-ball spot";
    EXPECT_TRUE(any({aim.launches}, "RPM2")) << "a plunger pull feeds the RPM lanes";
    EXPECT_EQ(aim.Find("hand9"), nullptr);
}

// The cradles the table knows, each with the lamps that ask for its shot and what that shot makes.
TEST_F(AutoPlayerAim, ACradledBallIsFlippedAlongThePathTheLampsAskFor) {
    struct Case {
        const char* what;
        float x, z;  // drop, table frame
        int rpm;     // the tachometer's step; 7 lights CHANGE GEAR
    };
    const Case cases[] = {
        {"upper left flipper: ramp 1 for the lit gear change", -1.8f, 0.8f, 7},
        {"RPM flipper: an RPM lane", 1.45f, 3.9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game& game = Play();
        game.rpm = c.rpm;
        AutoPlayer bot;
        const std::int64_t ramps = game.ruleCounters.features["ramp:1"];
        const int lit =
            static_cast<int>(std::count_if(game.rpmLights->switches.begin(), game.rpmLights->switches.end(),
                                           [](const TableSwitch* lamp) { return lamp->switched; }));
        ASSERT_EQ(lit, 0);
        if (c.rpm == 7) {
            EXPECT_TRUE(BotPlays(bot, c.x, c.z, 15.0f, [&] {
                return game.ruleCounters.features["ramp:1"] > ramps;
            })) << "ramp 1 made from the upper left flipper";
            RunChain();
            EXPECT_EQ(game.gear, 1) << "and the car shifted into first";
        } else {
            EXPECT_TRUE(BotPlays(bot, c.x, c.z, 15.0f, [&] {
                return std::any_of(game.rpmLights->switches.begin(), game.rpmLights->switches.end(),
                                   [](const TableSwitch* lamp) { return lamp->switched; });
            })) << "an RPM letter lit from the RPM flipper";
        }
        TearDown();
        SetUp();
    }
}

// The RPM flipper feeds the lanes on its own: each shot takes a lane the taps have lined up with a
// dark letter (the M is lit at the start, over the lane the flipper's shots go up), and the ball that
// falls back is caught for the next shot, word after word.
TEST_F(AutoPlayerAim, TheRpmFlipperCompletesWordsWithTheLanesLinedUp) {
    Game& game = Play();
    game.rpmLights->SwitchOn(2, true);
    AutoPlayer bot;
    const std::int64_t words = game.ruleCounters.features["rpm_word"];
    EXPECT_TRUE(BotPlays(bot, 1.45f, 3.9f, 45.0f, [&] {
        return game.ruleCounters.features["rpm_word"] >= words + 3;
    })) << "fewer than three RPM words from the RPM flipper in 45 s";
    RunChain();
    EXPECT_EQ(game.rpm, 3);
}

// A ball coming down the inlane onto the raised lower flipper rolls along it and out over its tip,
// where it would drop into the gap between the flippers: the bot lets the flipper fall under it and
// strikes it back up the table.
TEST_F(AutoPlayerAim, ABallRollingOffTheRaisedFlippersTipIsStruckUpTheTable) {
    Game& game = Play();
    game.rpm = 7;  // no letters to save the ball for: only the catch counts
    AutoPlayer bot;
    EXPECT_TRUE(BotPlays(bot, -2.0f, -2.6f, 3.0f, [&] {
        return game.table->GetTransform().InverseTransformPoint(game.ball->body->Position()).z > UP_THE_TABLE;
    })) << "the ball was not sent up the table";
}

}  // namespace
