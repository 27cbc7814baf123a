// The car's special modes; none can start on this table yet, so stopping them has nothing to do.

#include "game/Game.h"

void Game::StopNitros() {}

void Game::StopKorvane() {}

void Game::StopDrift() {}
