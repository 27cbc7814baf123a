// The end of a ball: bonus tally, ball saved, game over and the ball icons; not run on this table yet.

#include "game/Game.h"

void Game::BallLostFrame() {}

void Game::BallSavedFrame() {}

void Game::GameOverFrame() {}

void Game::ShowBallIcons() {}

void Game::HideBallIcons() {}
