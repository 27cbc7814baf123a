// The end of a ball. The bonus tally, the ball-saved sequence and game over are not run on this table
// yet: a lost or saved ball is served again on the plunger once the camera has reached its shot, and
// play goes on.

#include "camera/MainCamera.h"
#include "game/Game.h"

void Game::BallLostFrame() {
    if (mainCamera->MoveEnded()) {
        ResetBall();
        NextCutScene();
    }
}

void Game::BallSavedFrame() {
    BallLostFrame();
}

void Game::GameOverFrame() {}

void Game::ShowBallIcons() {}

void Game::HideBallIcons() {}
