// Entering and leaving games: new game, pause, continue, resume, exit, tutorial, the return from cut
// scenes and the loss of focus.

#include "camera/MainCamera.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Display.h"
#include "hud/Hud.h"
#include "hud/ScoreCounter.h"
#include "table/Ball.h"

namespace {
constexpr float COUNTDOWN_STEP = 2.0f;       // s before the get-ready call
constexpr float BONUS_STEP = 2.0f;           // s before the next bonus tally step
constexpr float RETURN_TO_PLAY_TIME = 1.0f;  // s of the camera flight back to the ball
}  // namespace

void Game::StartNewGame() {
    Hud* hud = Hud::instance;
    hud->display->GoIn();
    hud->display->scoreCounter->SetScore(score);
    hud->backButtonPauseGame->GoIn();
    DeleteSave();
    ClearModesAndCutScenes();
    ignition = true;
    ShowBallIcons();
    ball->ResetEngine();
    mainCamera->FollowBall();
    ResumeAllPausables();
    state = STATE_PLAY;
    PlayMusic();
}

void Game::PauseGame() {
    PauseAllPausables();
    // Pausing during the countdown keeps the state the countdown returns to.
    if (state != STATE_COUNTDOWN) {
        stateBeforePause = state;
    }
    StopAllSounds();
    PauseMusic();
    state = STATE_PAUSED;
}

void Game::ContinueFromPause() {
    Display* display = Hud::instance->display;
    if (stateBeforePause == STATE_PLAY) {
        countdown = 0;
        animationTimer.SetTime(COUNTDOWN_STEP);
        display->HideAllTexts();
        display->SetPickable(true);
        state = STATE_COUNTDOWN;
        return;
    }
    state = stateBeforePause;
    if (state == STATE_BALL_LOST) {
        display->SetPickable(true);
        animationTimer.SetTime(BONUS_STEP);
    }
    PlayMusic();
}

void Game::ContinueGame() {
    ContinueFromPause();
    ball->ResetEngine();
}

void Game::ResumeGame() {
    ResetTable();
    mainCamera->StopAnimator();
    // A save that cannot be read in full changes nothing: the player gets a fresh game instead.
    if (!LoadGame()) {
        StartNewGame();
        return;
    }
    Hud* hud = Hud::instance;
    hud->display->GoIn();
    hud->display->scoreCounter->SetScore(score);
    hud->backButtonPauseGame->GoIn();
    ShowBallIcons();
    state = STATE_RESUME_GAME;
}

void Game::ExitGame() {
    SaveGame();
    mainCamera->ReturnToAnimation();
    PauseAllPausables();
    StopAllSounds();
    StopMusic();
    ResetTable();
    state = STATE_MAIN_MENU;
}

void Game::StartTutorial() {
    ResetTable();
    mainCamera->StartTutorial();
    state = STATE_TUTORIAL;
}

void Game::StopTutorial() {
    mainCamera->StopTutorial();
    ResetTable();
    state = STATE_MAIN_MENU;
}

void Game::NextCutScene() {
    if (cutScene) {
        cutScene = ShowCutScene();
        return;
    }
    mainCamera->MoveToLastFollowOrientation(RETURN_TO_PLAY_TIME);
    state = STATE_CUTSCENE_END;
}

void Game::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        Hud::instance->pressPause = true;
    }
}
