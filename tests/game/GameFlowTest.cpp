// Pause, continue and the countdown, and which music plays in which state, on the real table scene.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/Game.h"
#include "hud/Display.h"
#include "hud/Hud.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class GameFlow : public TableScene {
protected:
    // The table after the warm-up, with a game started.
    Game& StartPlaying() {
        Game& game = StartTable();
        RunFrames(125);
        game.StartNewGame();
        return game;
    }
    std::string LastText() const {
        const Display* display = Hud::instance->display;
        return display->lastText != nullptr ? display->lastText->text : "";
    }
};

TEST_F(GameFlow, PausingDuringTheCountdownRestartsItAndReturnsToPlay) {
    Game& game = StartPlaying();
    ASSERT_EQ(game.state, Game::STATE_PLAY);
    EXPECT_FALSE(game.paused);
    game.PauseGame();
    EXPECT_EQ(game.state, Game::STATE_PAUSED);
    EXPECT_TRUE(game.paused);
    game.ContinueGame();
    EXPECT_EQ(game.state, Game::STATE_COUNTDOWN);
    EXPECT_TRUE(Hud::instance->display->pickable);
    RunFrames(5 * 60);  // get ready at 2 s, 3 at 4 s
    EXPECT_EQ(LastText(), game.s3);

    game.PauseGame();  // keeps PLAY as the state to return to
    EXPECT_EQ(game.stateBeforePause, Game::STATE_PLAY);
    game.ContinueGame();
    struct Step {
        int frames;  // of 1/60 s since the continue; each call comes 2 s (120 frames, 121 with rounding)
                     // after the last
        const std::string* text;
        std::uint8_t state;
    };
    const Step steps[] = {
        {119, nullptr, Game::STATE_COUNTDOWN},          {1 * 121 + 1, &game.sGetReady, Game::STATE_COUNTDOWN},
        {2 * 121 + 1, &game.s3, Game::STATE_COUNTDOWN}, {3 * 121 + 1, &game.s2, Game::STATE_COUNTDOWN},
        {4 * 121 + 1, &game.s1, Game::STATE_COUNTDOWN}, {5 * 121 + 1, &game.sGo, Game::STATE_PLAY}};
    const std::string before = LastText();
    int run = 0;
    for (const Step& step : steps) {
        RunFrames(step.frames - run);
        run = step.frames;
        EXPECT_EQ(LastText(), step.text != nullptr ? *step.text : before) << "frame " << step.frames;
        EXPECT_EQ(game.state, step.state) << "frame " << step.frames;
    }
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(Hud::instance->display->pickable);
}

TEST_F(GameFlow, PlayMusicPicksTheTrackOfTheState) {
    Game& game = StartPlaying();
    struct Case {
        std::uint8_t state;
        bool canMoveHands, drift;
        engine::AudioSource* Game::*playing;  // the one music source that plays, or none
    };
    const Case cases[] = {
        {Game::STATE_MAIN_MENU, true, false, nullptr},
        {Game::STATE_PAUSED, true, false, nullptr},
        {Game::STATE_SHOW_RPM, true, false, nullptr},
        {Game::STATE_PLAY, true, false, &Game::gameMusicSpeaker},
        {Game::STATE_PLAY, true, true, &Game::extraModeMusicSpeaker},
        {Game::STATE_BALL_LOST, true, false, &Game::bonusMusicSpeaker},
        {Game::STATE_PLAY, false, false, &Game::garageMusicSpeaker},
    };
    engine::AudioSource* Game::*music[] = {&Game::gameMusicSpeaker, &Game::garageMusicSpeaker,
                                           &Game::extraModeMusicSpeaker, &Game::bonusMusicSpeaker};
    for (const Case& c : cases) {
        game.state = c.state;
        game.canMoveHands = c.canMoveHands;
        game.drift = c.drift;
        game.ignition = false;
        game.PlayMusic();
        for (auto source : music) {
            EXPECT_EQ((game.*source)->IsPlaying(), source == c.playing)
                << "state " << Game::StateName(c.state);
        }
    }
    // With the ignition pending the garage music waits for the ignition sound.
    game.StopMusic();
    game.ignition = true;
    game.PlayMusic();
    EXPECT_TRUE(game.ignitionSpeaker->IsPlaying());
    EXPECT_TRUE(game.garageMusicSpeaker->IsDelayed());
    EXPECT_FALSE(game.ignition);
    game.state = Game::STATE_PAUSED;
}

TEST_F(GameFlow, LeavingAndReturningToPlay) {
    Game& game = StartPlaying();
    struct Step {
        const char* what;
        void (Game::*operation)();
        int frames;  // run after the operation
        std::uint8_t state;
        bool paused;
    };
    const Step steps[] = {
        {"last cut scene done: the camera flies back", &Game::NextCutScene, 30, Game::STATE_CUTSCENE_END,
         false},
        {"the camera arrived: play again", nullptr, 35, Game::STATE_PLAY, false},
        {"pause", &Game::PauseGame, 1, Game::STATE_PAUSED, true},
        {"exit to the menu", &Game::ExitGame, 1, Game::STATE_MAIN_MENU, true},
        {"tutorial", &Game::StartTutorial, 1, Game::STATE_TUTORIAL, true},
        {"tutorial closed", &Game::StopTutorial, 1, Game::STATE_MAIN_MENU, true},
        {"resume the game saved at the exit", &Game::ResumeGame, 0, Game::STATE_RESUME_GAME, true},
        // The camera glides back to the saved pose for one second (61 frames at 1/60 s), and the
        // controller sees it arrived in the frame after.
        {"the camera is back: the countdown to the paused play", nullptr, 62, Game::STATE_COUNTDOWN, true},
    };
    for (const Step& step : steps) {
        if (step.operation != nullptr) {
            (game.*step.operation)();
        }
        RunFrames(step.frames);
        EXPECT_EQ(Game::StateName(game.state), std::string(Game::StateName(step.state))) << step.what;
        EXPECT_EQ(game.paused, step.paused) << step.what;
    }
    EXPECT_FALSE(game.gameMusicSpeaker->IsPlaying());  // exit stopped the music
}

TEST_F(GameFlow, LosingFocusAsksTheHudToPressPause) {
    Game& game = StartPlaying();
    game.OnApplicationFocus(true);
    EXPECT_FALSE(Hud::instance->pressPause);
    game.OnApplicationFocus(false);
    EXPECT_TRUE(Hud::instance->pressPause);
    RunFrames(1);
    EXPECT_FALSE(Hud::instance->pressPause) << "the next input pass takes the request";
}

}  // namespace
