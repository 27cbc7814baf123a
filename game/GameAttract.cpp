// The attract animation and the table reset; the table's lamps and gauges do not animate here yet.

#include "game/Game.h"

void Game::Demo() {}

void Game::ResetTable() {}
