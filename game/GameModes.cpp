// The car: the RPM and DRIFT rollover letters, the six NITROS targets, the checks that turn a
// completed word into a cut-scene request, and the end of the three timed modes. The progressions
// themselves (an RPM step, a gear, a mode's start) are applied by the cut scenes.

#include <string>

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/Game.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"
#include "table/Ball.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"

namespace {
constexpr int TOP_RPM = 7;  // the RPM step that waits for a gear change
}  // namespace

void Game::RpmSensorEntered(int id) {
    if (ModeRuns()) {
        AddScore(SCORE_RPM_LETTER_XMODE);
        rpmLights->PlaySwitchSound();
    } else if (rpmLights->SwitchOn(id, true)) {
        AddScore(SCORE_RPM_LETTER, sRPMLetters[static_cast<std::size_t>(id)]);
        CheckRpm();
    }
    rpmSensorCollision = true;
}

void Game::CheckRpm() {
    if (!rpmLights->AllSwitchedOn()) {
        return;
    }
    ruleCounters.Feature("rpm_word");
    if (rpm < TOP_RPM) {
        rpmCutScene = true;
        cutScene = true;
    }
    AddScoreMultiplierPoint();
}

void Game::RpmSensorExited(int id) {
    (void)id;
    rpmSensorCollision = false;
    // The completed word clears as the ball leaves the lane that completed it.
    if (rpmLights->AllSwitchedOn()) {
        rpmLights->SwitchOff();
    }
}

void Game::DriftSensorEntered(int id) {
    if (ModeRuns()) {
        AddScore(SCORE_DRIFT_LETTER_XMODE);
        driftLights->PlaySwitchSound();
    } else if (driftLights->SwitchOn(id, true)) {
        AddScore(SCORE_DRIFT_LETTER, sDriftLetters[static_cast<std::size_t>(id)]);
        CheckDrift();
    }
    driftSensorCollision = true;
}

void Game::CheckDrift() {
    if (!driftLights->AllSwitchedOn()) {
        return;
    }
    ruleCounters.Feature("drift_word");
    if (speed <= 0) {
        Hud::instance->display->AddText(sAccFirst, DisplayText::TYPE_SIMPLE_TEXT);
        return;
    }
    driftEnabledCutScene = true;
    cutScene = true;
    AddExtraBallPoint();
}

void Game::DriftSensorExited(int id) {
    (void)id;
    driftSensorCollision = false;
    if (driftLights->AllSwitchedOn()) {
        driftLights->SwitchOff();
    }
}

void Game::NitrosSwitchHit(int id) {
    ruleCounters.Feature("nitros_target:" + std::to_string(id));
    if (ModeRuns()) {
        AddScore(SCORE_NITROS_LETTER_XMODE);
        return;
    }
    if (nitrosLights->SwitchOn(id, true)) {
        AddScore(SCORE_NITROS_LETTER, sNitrosLetters[static_cast<std::size_t>(id)]);
        CheckNitros();
    }
}

void Game::CheckNitros() {
    if (!nitrosLights->AllSwitchedOn()) {
        return;
    }
    if (gear <= 0) {
        Hud::instance->display->AddText(sPutGear, DisplayText::TYPE_SIMPLE_TEXT);
        nitrosLights->SwitchOff();
        return;
    }
    // The six lamps stay lit through the mode and go off when it ends.
    AddExtraBallPoint();
    nitrosCutScene = true;
    cutScene = true;
}

// What every mode's end shares: white light, the normal ambient, the plain ball and flippers.
void Game::ModeEnded() {
    sunColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    sun->color = sunColor;
    ambient = normalModeAmbient;
    engine::RenderSettings::SetAmbientLight(ambient);
}

void Game::StopNitros() {
    if (!nitros) {
        return;
    }
    nitrosTimer.SetTime(0.0f);
    nitros = false;
    ModeEnded();
    nitrosLights->SwitchOff();
    ball->ResetMaterialColors();
    Hand::SetGlowColor(0.0f, 0.0f, 0.0f);
    RestoreGlowStates();
    PlayMusic();
}

void Game::StopKorvane() {
    if (!korvane) {
        return;
    }
    korvaneTimer.SetTime(0.0f);
    korvane = false;
    ModeEnded();
    ball->ResetMaterialColors();
    Hand::SetGlowColor(0.0f, 0.0f, 0.0f);
    // The car falls back to neutral after its top-speed run.
    rpm = 0;
    gear = 0;
    speed = speedMap[0][0];
    tachometer->SetRPM(0, true, false);
    speedometer->SetSpeed(speed, true, false);
    gearbox->SetGear(0, false);
    RestoreGlowStates();
    PlayMusic();
}

void Game::StopDrift() {
    if (!drift) {
        return;
    }
    driftTimer.SetTime(0.0f);
    drift = false;
    ModeEnded();
    ball->ResetMaterialColors();
    Hand::SetGlowColor(0.0f, 0.0f, 0.0f);
    RestoreGlowStates();
    PlayMusic();
}

void Game::ClearModesAndCutScenes() {
    // A game left through the pause menu keeps its modes and pending shots for a resume (the saved
    // game holds them); a new game must not inherit them.
    nitros = korvane = drift = false;
    nitrosTimer.SetTime(0.0f);
    korvaneTimer.SetTime(0.0f);
    driftTimer.SetTime(0.0f);
    Hand::SetGlowColor(0.0f, 0.0f, 0.0f);
    for (bool* flag :
         {&rpmCutScene, &speedCutScene, &nextGearCutScene, &gearBoxCutScene, &driftEnabledCutScene,
          &driftStartCutScene, &scoreMultiplierEnabledCutScene, &scoreMultiplierCutScene,
          &chickExtraBall0CutScene, &chickExtraBall1CutScene, &extraBallCutScene, &ballSavedCutScene,
          &nitrosCutScene, &korvaneCutScene, &ballLostCutScene}) {
        *flag = false;
    }
    cutScene = false;
    rpmSensorCollision = false;
    driftSensorCollision = false;
}
