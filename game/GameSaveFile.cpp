// The saved game (save.dat): not written or read by this build yet, so nothing is ever restored.

#include "game/Game.h"

void Game::SaveGame() {}

bool Game::LoadGame() {
    return false;
}

void Game::DeleteSave() {}
