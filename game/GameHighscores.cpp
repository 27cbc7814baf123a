// The world highscore states; no exchange with the server runs from them yet.

#include "game/Game.h"

void Game::HighscoresFrame() {}
