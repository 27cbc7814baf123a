// The saved game on the real table scene: leaving a game through the pause menu writes save.dat,
// resuming reads it back over a reset table; a short or damaged file changes nothing and the player
// gets a fresh game.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "camera/MainCamera.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Gearbox.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "tests/game/TableSceneFixture.h"
#include "tests/net/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class SaveGame : public TableScene {
protected:
    // A game in play, then a table state worth saving.
    Game& PlayedGame() {
        Game& game = StartTable();
        RunFrames(125);
        game.StartNewGame();
        RunFrames(30);
        game.score = 1234567;
        game.balls = 2;
        game.rampHits = 3;
        game.mushroomHits = 7;
        game.distanceTraveled = 4321.5f;
        game.drift = true;
        game.driftTimer.SetTime(12.5f);
        game.rampMultiplier = 3;
        game.rampTimer.SetTime(4.25f);
        game.gear = 2;
        game.speed = 55;
        game.ramp = 4;
        game.canMoveHands = true;
        game.rpmLights->SwitchOn(1, false);
        game.extraBallSwitch->SwitchOn(false);
        game.nitrosSwitches->SwitchOn(2, false);
        game.gearbox->SetGear(2, false);
        game.sensorCamera = game.uTurnCamera;
        return game;
    }

    Bytes FileBytes(const Game& game) const {
        std::ifstream in(game.saveGamePath, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteFile(const Game& game, const Bytes& bytes) const {
        std::ofstream out(game.saveGamePath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    LogCapture log;
};

TEST_F(SaveGame, PauseExitAndResumeRestoreTheTableAsItWas) {
    Game& game = PlayedGame();
    game.PauseGame();
    const engine::Vector3 position = game.ball->body->Position();
    const engine::Vector3 velocity = game.ball->pausedVelocity;
    const float nitrosGlow = game.nitrosSwitches->switches[2]->glowTimer;
    game.ExitGame();
    ASSERT_TRUE(game.IsSave());
    EXPECT_EQ(log.Count("game saved to " + game.saveGamePath), 1);
    // The exit reset the table.
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(game.extraBallSwitch->switched);

    game.ResumeGame();
    EXPECT_EQ(log.Count("game loaded from " + game.saveGamePath), 1);
    EXPECT_EQ(game.state, Game::STATE_RESUME_GAME);
    EXPECT_EQ(game.stateBeforePause, Game::STATE_PLAY);
    EXPECT_EQ(game.score, 1234567);
    EXPECT_EQ(game.balls, 2);
    EXPECT_EQ(game.rampHits, 3);
    EXPECT_EQ(game.mushroomHits, 7);
    EXPECT_FLOAT_EQ(game.distanceTraveled, 4321.5f);
    EXPECT_TRUE(game.drift);
    EXPECT_FLOAT_EQ(game.driftTimer.time, 12.5f);
    EXPECT_EQ(game.rampMultiplier, 3);
    EXPECT_FLOAT_EQ(game.rampTimer.time, 4.25f);
    EXPECT_EQ(game.gear, 2);
    EXPECT_EQ(game.speed, 55);
    EXPECT_EQ(game.ramp, 4);
    EXPECT_TRUE(game.rpmLights->switches[1]->switched);
    EXPECT_TRUE(game.rpmLights->switches[1]->glow);
    EXPECT_FALSE(game.rpmLights->switches[0]->switched);
    EXPECT_TRUE(game.extraBallSwitch->switched);
    EXPECT_TRUE(game.nitrosSwitches->switches[2]->switched);
    EXPECT_FLOAT_EQ(game.nitrosSwitches->switches[2]->glowTimer, nitrosGlow);
    EXPECT_EQ(game.gearbox->gear, 2);
    EXPECT_TRUE(game.gearbox->gears[1]->switched);
    EXPECT_EQ(game.sensorCamera, game.uTurnCamera);
    const engine::Vector3 restored = game.ball->body->Position();
    EXPECT_NEAR(restored.x, position.x, 1e-5f);
    EXPECT_NEAR(restored.y, position.y, 1e-5f);
    EXPECT_NEAR(restored.z, position.z, 1e-5f);
    EXPECT_EQ(game.ball->pausedVelocity, velocity);
    EXPECT_EQ(game.mainCamera->state, MainCamera::STATE_MOVE_SAVED_POSITION);

    // Once the camera is back (a one-second glide, seen by the controller in the frame after), the
    // countdown leads into the paused play.
    RunFrames(60);
    EXPECT_EQ(game.state, Game::STATE_RESUME_GAME);
    RunFrames(2);
    EXPECT_EQ(game.state, Game::STATE_COUNTDOWN);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SaveGame, FileLayoutHoldsEveryRecordAndNothingAfter) {
    Game& game = PlayedGame();
    game.sensorCamera = nullptr;
    game.PauseGame();
    game.SaveGame();
    const Bytes withoutCamera = FileBytes(game);
    // Camera 2 bytes, 9 vectors and 2 floats; flippers 5 x 24; kickers 2 x 25; plunger 25; ball 80.
    const std::size_t elements = 2 + 9 * 12 + 8 + 5 * 24 + 2 * 25 + 25 + 80;
    ASSERT_GT(withoutCamera.size(), elements + 2);
    EXPECT_EQ(withoutCamera[0], game.mainCamera->state);
    EXPECT_EQ(withoutCamera[elements], Game::STATE_PAUSED);
    EXPECT_EQ(withoutCamera[elements + 1], Game::STATE_PLAY);

    // A sensor camera of 100 UTF-16 units is written after a two-byte length C8 01.
    game.uTurnCamera->SetName(std::string(100, 'c'));
    game.sensorCamera = game.uTurnCamera;
    game.SaveGame();
    const Bytes withCamera = FileBytes(game);
    EXPECT_EQ(withCamera.size(), withoutCamera.size() + 201);
    // The saved name finds the object again.
    game.sensorCamera = nullptr;
    ASSERT_TRUE(game.LoadGame());
    EXPECT_EQ(game.sensorCamera, game.uTurnCamera);
}

TEST_F(SaveGame, ShortLongOrUnreadableFilesChangeNothingAndStartAFreshGame) {
    Game& game = PlayedGame();
    game.PauseGame();
    game.ExitGame();
    const Bytes good = FileBytes(game);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut inside the camera", Bytes(good.begin(), good.begin() + 20)},
        {"cut inside the controller", Bytes(good.begin(), good.begin() + 500)},
        {"cut inside the lamps", Bytes(good.begin(), good.end() - 40)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"a byte more",
         [&] {
             Bytes longer = good;
             longer.push_back(0);
             return longer;
         }()},
    };
    for (const Case& c : cases) {
        WriteFile(game, c.bytes);
        game.ResetTable();
        const std::size_t errors = log.Errors().size();
        EXPECT_FALSE(game.LoadGame()) << c.name;
        ASSERT_EQ(log.Errors().size(), errors + 1) << c.name;
        EXPECT_EQ(log.Errors().back().rfind("LoadGame exception ", 0), 0u) << log.Errors().back();
        // Nothing of the file reached the table.
        EXPECT_EQ(game.score, 0) << c.name;
        EXPECT_EQ(game.balls, 3) << c.name;
        EXPECT_FALSE(game.rpmLights->switches[1]->switched) << c.name;
        EXPECT_FALSE(game.extraBallSwitch->switched) << c.name;
        EXPECT_TRUE(game.IsSave()) << c.name;  // never deleted by a failed load
    }

    // Resuming a damaged save starts a fresh game instead.
    game.ResumeGame();
    EXPECT_EQ(game.state, Game::STATE_PLAY);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.balls, 3);
    EXPECT_FALSE(game.IsSave());
}

// Values the frame step indexes its tables with or switches on: a file holding one out of range is
// damaged, refused whole, and the resumed game starts fresh instead of reading past a table.
TEST_F(SaveGame, OutOfRangeValuesAreRefusedAsDamaged) {
    Game& game = PlayedGame();
    game.PauseGame();
    struct Case {
        const char* field;
        void (*damage)(Game&);
    };
    const Case cases[] = {
        {"animFrame", [](Game& g) { g.animFrame = -5; }},
        {"gear", [](Game& g) { g.gear = -3; }},
        {"gear", [](Game& g) { g.gear = 6; }},
        {"rpm", [](Game& g) { g.rpm = 8; }},
        {"scoreMultiplier", [](Game& g) { g.scoreMultiplier = 0; }},
        {"stateBeforePause", [](Game& g) { g.stateBeforePause = 200; }},
        {"camera state", [](Game& g) { g.mainCamera->state = 99; }},
    };
    for (const Case& c : cases) {
        const std::uint8_t state = game.stateBeforePause;
        const std::uint8_t cameraState = game.mainCamera->state;
        const std::int32_t gear = game.gear;
        c.damage(game);
        game.SaveGame();
        game.stateBeforePause = state;
        game.mainCamera->state = cameraState;
        game.gear = gear;
        game.animFrame = 0;
        game.rpm = 0;
        game.scoreMultiplier = 1;
        game.ResetTable();
        const std::size_t errors = log.Errors().size();
        EXPECT_FALSE(game.LoadGame()) << c.field;
        ASSERT_EQ(log.Errors().size(), errors + 1) << c.field;
        EXPECT_NE(log.Errors().back().find(std::string("LoadGame exception ") + c.field + " out of range"),
                  std::string::npos)
            << log.Errors().back();
        EXPECT_EQ(game.score, 0) << c.field;
    }
    game.ResumeGame();
    EXPECT_EQ(game.state, Game::STATE_PLAY);
    EXPECT_EQ(game.score, 0);
}

// Paused and left again while the camera still glides back from a resume: the file holds where the
// glide ends, so the next resume comes out of its glide and plays on.
TEST_F(SaveGame, SavedDuringTheGlideBackResumesAgain) {
    Game& game = PlayedGame();
    game.PauseGame();
    game.ExitGame();
    game.ResumeGame();
    ASSERT_EQ(game.mainCamera->state, MainCamera::STATE_MOVE_SAVED_POSITION);
    game.SaveGame();
    EXPECT_EQ(FileBytes(game)[0], game.mainCamera->savedState);
    game.ResetTable();
    game.ResumeGame();
    ASSERT_EQ(game.state, Game::STATE_RESUME_GAME);
    EXPECT_EQ(game.score, 1234567);
    RunFrames(62);
    EXPECT_EQ(game.state, Game::STATE_COUNTDOWN);
}

TEST_F(SaveGame, MissingFileAndDeleteSave) {
    Game& game = StartTable();
    EXPECT_FALSE(game.IsSave());
    EXPECT_FALSE(game.LoadGame());
    EXPECT_TRUE(log.Errors().empty());
    game.DeleteSave();
    EXPECT_TRUE(log.Errors().empty());
    game.SaveGame();
    EXPECT_TRUE(game.IsSave());
    game.DeleteSave();
    EXPECT_FALSE(game.IsSave());
}

}  // namespace
