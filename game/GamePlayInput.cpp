// Play input: flipper touches, nudges and the lane-indicator flip; not read on this table yet.

#include "game/Game.h"

void Game::GetInput() {}

void Game::FlipLaneIndicators() {}
