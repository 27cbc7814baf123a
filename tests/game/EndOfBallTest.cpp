// The end of a ball on the real table scene: the bonus tally of a lost ball (its steps, a tap that cuts
// it short, the next ball and the game over), the ball saved by the lit extra ball, and the icons of
// the balls left.

#include <gtest/gtest.h>

#include "camera/MainCamera.h"
#include "game/Game.h"
#include "hud/BallIcon.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "table/TableSwitch.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class EndOfBall : public TableScene {
protected:
    Game& Playing() {
        Game& game = StartTable();
        RunFrames(125);
        game.deviceUID = "device";
        game.StartNewGame();
        RunFrames(5);
        return game;
    }

    // What the drain shot leaves: the camera at the ball-lost view, the table paused, the first step due.
    void Drain(Game& game, std::uint8_t shot) {
        game.PauseAllPausables();
        game.state = shot;
        game.animFrame = 0;
        game.animationTimer.SetTime(shot == Game::STATE_BALL_LOST ? 0.0f : 0.033333335f);
        game.mainCamera->state = MainCamera::STATE_MOVE_ENDED;
    }

    std::string LastText() const {
        const Display* display = Hud::instance->display;
        return display->lastText != nullptr ? display->lastText->text : "";
    }

    int IconsShown() const {
        int shown = 0;
        for (BallIcon* icon : Hud::instance->ballIcons) {
            shown += icon->MeshesShown() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(EndOfBall, TheTallyAnnouncesAndPaysEachBonusThenServesTheNextBall) {
    Game& game = Playing();
    game.distanceTraveled = 250.9f;  // 2 km, 250 points
    game.mushroomHits = 9;
    game.bumperHits = 3;  // 12 bumps, 1200 points
    game.rampHits = 2;    // 2000 points
    game.score = 100;
    Drain(game, Game::STATE_BALL_LOST);

    struct Step {
        const std::string* text;  // shown by the step, or none
        std::string literal;
        std::int64_t score;
    };
    const Step steps[] = {
        {&game.sCrashed, "", 100}, {&game.sDistanceTraveled, "", 100},
        {nullptr, "2 km", 100},    {nullptr, "", 350},
        {&game.sBumps, "", 350},   {nullptr, "X 12", 350},
        {nullptr, "", 1550},       {&game.sRamps, "", 1550},
        {nullptr, "X 2", 1550},    {nullptr, "", 3550},
    };
    std::string before;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        RunFrames(i == 0 ? 1 : 121);
        const Step& step = steps[i];
        const std::string expected = step.text ? *step.text : step.literal.empty() ? before : step.literal;
        if (!step.literal.empty() || step.text) {
            EXPECT_EQ(LastText(), expected) << "step " << i;
        }
        before = LastText();
        EXPECT_EQ(game.score, step.score) << "step " << i;
        EXPECT_EQ(game.animFrame, static_cast<int>(i) + 1) << "step " << i;
    }
    EXPECT_TRUE(Hud::instance->display->pickable);
    RunFrames(121);  // step 10: the next ball
    EXPECT_EQ(game.balls, 2);
    EXPECT_EQ(LastText(), game.sGo);
    EXPECT_FALSE(Hud::instance->display->pickable);
    EXPECT_EQ(game.state, Game::STATE_CUTSCENE_END);
    EXPECT_EQ(game.scoreMultiplier, 1);
    EXPECT_TRUE(game.ignition);
    RunFrames(15);
    EXPECT_EQ(IconsShown(), 2);
    EXPECT_EQ(game.distanceTraveled, 0.0f);
    EXPECT_EQ(game.mushroomHits + game.bumperHits + game.rampHits, 0);
}

TEST_F(EndOfBall, ATapPaysTheRestAtOnceButOnlyDuringTheTally) {
    struct Case {
        int stepsRun;        // tally steps run before the tap
        std::int64_t score;  // after the tap
        int animFrame;
    };
    // Distance 50 (0 km), 4 bumps, 1 ramp: 50 + 400 + 1000, each part paid once whenever the tap comes;
    // before the first step and after the last a tap pays nothing.
    const Case cases[] = {{0, 0, 0}, {1, 1450, 10}, {4, 1450, 10}, {7, 1450, 10}, {11, 1450, 11}};
    for (const Case& c : cases) {
        Game& game = Playing();
        game.distanceTraveled = 50.0f;
        game.bumperHits = 4;
        game.rampHits = 1;
        game.score = 0;
        Drain(game, Game::STATE_BALL_LOST);
        if (c.stepsRun > 0) {
            RunFrames(1 + (c.stepsRun - 1) * 121);
        }
        game.DisplayPressed(*Hud::instance->display);
        EXPECT_EQ(game.score, c.score) << c.stepsRun;
        EXPECT_EQ(game.animFrame, c.animFrame) << c.stepsRun;
        EXPECT_FALSE(Hud::instance->display->pickable);
        loop.reset();
    }
}

TEST_F(EndOfBall, TheLastBallEndsTheGameAndOpensTheNicknameDialog) {
    Game& game = Playing();
    game.balls = 1;
    game.ExitGame();  // a save exists until the game is over
    ASSERT_TRUE(game.IsSave());
    game.StartNewGame();
    game.balls = 1;
    game.score = 4200;
    game.userNick = "Ala";
    Drain(game, Game::STATE_BALL_LOST);
    RunFrames(1 + 10 * 121);
    EXPECT_EQ(game.state, Game::STATE_GAME_OVER);
    EXPECT_EQ(game.balls, 0);
    RunFrames(15);
    EXPECT_EQ(IconsShown(), 0);
    EXPECT_FALSE(game.IsSave());
    RunFrames(10 * 60);  // the game-over announcement plays out
    EXPECT_EQ(game.state, Game::STATE_GET_NICK);
    InputBox* box = Hud::instance->inputBox;
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->message, "4 200");
    EXPECT_EQ(box->GetText(), "Ala");
    EXPECT_TRUE(Hud::instance->inputPaused);
}

TEST_F(EndOfBall, TheLitExtraBallSavesTheBallWithoutCostingOne) {
    // Both ways the shot can be left: alone, or as the last of a chain of shots (the closing tick then
    // runs twice before the camera flies back, but says its message once).
    for (bool inChain : {false, true}) {
        Game& game = Playing();
        game.extraBallSwitch->SwitchOn(false);
        Drain(game, Game::STATE_BALL_SAVED);
        game.cutScene = inChain;
        RunFrames(2);  // one step per 1/30 s: two frames
        EXPECT_EQ(LastText(), game.sBallSaved);
        RunFrames(100);
        EXPECT_EQ(game.state, Game::STATE_BALL_SAVED);
        RunFrames(24);
        EXPECT_EQ(LastText(), game.sExtraBallUsedContinue);
        int said = 0;
        for (const DisplayText* text : Hud::instance->display->texts) {
            said += text->IsPlaying() && text->text == game.sExtraBallUsedContinue ? 1 : 0;
        }
        EXPECT_EQ(said, 1) << "in chain " << inChain;
        EXPECT_FALSE(game.extraBallSwitch->switched);
        EXPECT_EQ(game.balls, 3);
        EXPECT_EQ(game.state, Game::STATE_CUTSCENE_END);
    }
}

TEST_F(EndOfBall, BallIconsShowTheBallsLeft) {
    Game& game = Playing();
    for (int balls : {3, 2, 1, 0, 4}) {
        game.balls = static_cast<std::uint8_t>(balls);
        game.ShowBallIcons();
        RunFrames(30);
        EXPECT_EQ(IconsShown(), balls) << balls;
    }
    game.HideBallIcons();
    RunFrames(30);
    EXPECT_EQ(IconsShown(), 0);
}

}  // namespace
