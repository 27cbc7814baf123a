// What the table's sensors and targets report; no rule scores them yet.

#include "game/Game.h"
#include "hud/Display.h"
#include "hud/Hud.h"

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

void Game::AddScore(int s, const std::string& info, engine::AudioSource* sound, int repeat) {
    (void)info;
    (void)sound;
    (void)repeat;
    score += s;
    Hud::instance->display->SetScore(score);
}
