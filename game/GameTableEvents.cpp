// What the table's sensors and targets report; no rule scores them yet.

#include "game/Game.h"

void Game::SensorEntered(std::int32_t id) {
    (void)id;
}

void Game::SensorExited(std::int32_t id) {
    (void)id;
}

void Game::CollisionWithHitSwitch(std::int32_t id) {
    (void)id;
}

void Game::CollisionWithMushroom() {}

void Game::CollisionWithBumper() {}

void Game::CollisionWithHand() {}

void Game::CollisionWithPusher() {}
