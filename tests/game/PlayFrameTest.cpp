// The frame work of play on the real table: timers, the car's distance and wheels, the colour wave.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/RenderSettings.h"
#include "game/Game.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class PlayFrame : public TableScene {
protected:
    Game& StartPlaying() {
        Game& game = StartTable();
        RunFrames(125);
        game.StartNewGame();
        return game;
    }
};

TEST_F(PlayFrame, AnExpiredMultiplierWindowResetsItsMultiplierEveryFrame) {
    Game& game = StartPlaying();
    game.mushroomMultiplier = 5;
    game.mushroomMultiplierTimer.SetTime(0.1f);  // s: six frames
    RunFrames(5);
    EXPECT_EQ(game.mushroomMultiplier, 5);
    RunFrames(2);
    EXPECT_EQ(game.mushroomMultiplier, 1);
    for (std::uint8_t Game::*multiplier :
         {&Game::mushroomMultiplier, &Game::bumperMultiplier, &Game::rampMultiplier}) {
        game.*multiplier = 7;  // its window is still expired
        RunFrames(1);
        EXPECT_EQ(game.*multiplier, 1);
    }
}

TEST_F(PlayFrame, TheCarDrivesItsDistanceAndWheels) {
    Game& game = StartPlaying();
    RunFrames(2);  // the ball rests in the shooter lane, whose sensor holds the flippers off
    game.canMoveHands = true;
    game.speed = 120;  // km/h
    game.playTime = 0.0f;
    game.distanceTraveled = 0.0f;
    const engine::Quaternion wheelBefore = game.wheel1->GetTransform().LocalRotation();
    RunFrames(60);
    EXPECT_NEAR(game.playTime, 1.0f, 1e-4f);
    EXPECT_NEAR(game.distanceTraveled, 120.0f, 0.01f);
    // 120 km/h turns each wheel 240 degrees a second about its own x axis.
    const engine::Quaternion turn = glm::inverse(wheelBefore) * game.wheel1->GetTransform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 240.0f, 0.05f);
    const engine::Vector3 axis = glm::axis(turn);
    EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-3f);
}

TEST_F(PlayFrame, ADriftWavesTheGreenOfTheAmbientLight) {
    Game& game = StartPlaying();
    game.drift = true;
    game.driftTimer.SetTime(100.0f);
    game.colorWave = 0.0f;
    RunFrames(1);  // f = (sin 0 + 1) / 2
    EXPECT_NEAR(engine::RenderSettings::AmbientLight().g, 0.5f * game.normalModeAmbient.g, 1e-5f);
    EXPECT_NEAR(engine::RenderSettings::AmbientLight().r, game.normalModeAmbient.r, 1e-5f);
    EXPECT_NEAR(game.colorWave, 5.2359877f / 60.0f, 1e-5f);
}

}  // namespace
