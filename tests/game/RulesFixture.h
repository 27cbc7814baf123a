#pragma once
// The real table scene in play, for testing the rules: sensors are entered and targets hit by calling
// the controller's handlers directly, and cut-scene chains are run frame by frame until play resumes.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Game.h"
#include "hud/Display.h"
#include "hud/Hud.h"
#include "table/TableSensor.h"
#include "tests/game/TableSceneFixture.h"

class Rules : public TableScene {
protected:
    // A new game with the ball on the plunger and the flippers live.
    Game& Play() {
        Game& game = StartTable();
        RunFrames(125);
        game.ResetTable();  // as the way into a new game does, after the attract mode moved the gauges
        game.StartNewGame();
        RunFrames(2);  // the ball settles in the shooter lane
        game.canMoveHands = true;
        return game;
    }

    Game& G() { return loop->GetGame(); }
    Display& Screen() { return *Hud::instance->display; }
    std::string LastText() { return Screen().lastText != nullptr ? Screen().lastText->text : std::string(); }
    std::uint8_t LastType() { return Screen().lastText->type; }

    /// Whether the display was given text since the last ClearTexts (it keeps the last ten).
    bool Shown(const std::string& text) {
        for (const DisplayText* slot : Screen().texts) {
            if (slot->text == text) {
                return true;
            }
        }
        return false;
    }
    void ClearTexts() {
        for (DisplayText* slot : Screen().texts) {
            slot->text.clear();
        }
    }

    void Pass(std::int32_t id) {
        G().SensorEntered(id);
        G().SensorExited(id);
    }

    // Completes the RPM word by its three lanes, in order.
    void RpmWord() {
        for (std::int32_t lane : {TableSensor::RPM0, TableSensor::RPM1, TableSensor::RPM2}) {
            Pass(lane);
        }
    }

    /// Runs frames until done() holds (at most maxFrames); whether it did.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 500) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            loop->Frame();
        }
        return done();
    }

    /// Runs frames until play resumes (at most maxFrames); the shot states entered, in order.
    std::vector<std::uint8_t> RunChain(int maxFrames = 5000) {
        std::vector<std::uint8_t> shots;
        std::uint8_t last = G().state;
        for (int i = 0; i < maxFrames; ++i) {
            loop->Frame();
            const std::uint8_t now = G().state;
            if (now != last && now != Game::STATE_CUTSCENE_END && now != Game::STATE_PLAY) {
                shots.push_back(now);
            }
            last = now;
            if (now == Game::STATE_PLAY && !G().cutScene) {
                return shots;
            }
        }
        ADD_FAILURE() << "play did not resume";
        return shots;
    }
};
