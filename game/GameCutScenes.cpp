// Cut scenes: no shot is defined for this table yet, so nothing is ever pending.

#include "game/Game.h"

bool Game::ShowCutScene() {
    return false;
}

void Game::CutSceneFrame() {}
