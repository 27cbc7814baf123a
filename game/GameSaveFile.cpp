// The saved game (save.dat): the whole table state of a game left through the pause menu, as a flat
// sequence of values in a fixed order (camera, flippers, kickers, plunger, ball, the controller, lamps
// and targets, lights). Written atomically; read back over a freshly reset table only when the file
// holds every field, so a short or damaged file changes nothing.

#include <limits>
#include <string>
#include <vector>

#include "camera/MainCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/Game.h"
#include "persistence/SafeFile.h"
#include "persistence/SaveArchive.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Pusher.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {

// The gearbox keeps no record of its own: its gear, then its gear lamps.
void GearboxRecord(SaveArchive& a, Gearbox& gearbox) {
    std::int32_t gear = gearbox.gear;
    a.Value(gear);
    if (a.Loading()) {
        gearbox.gear = gear;
    }
    for (TableSwitch* lamp : gearbox.gears) {
        lamp->SaveRecord(a);
    }
}

}  // namespace

// The file's layout, in order; the same walk writes, checks and loads. The camera and the table
// elements each walk their own record.
void Game::SaveRecords(SaveArchive& a) {
    mainCamera->SaveRecord(a);
    for (Hand* hand : {leftHand, rightHand, rpmHand, upperLeftHand, upperRightHand}) {
        hand->SaveRecord(a);
    }
    leftBumper->SaveRecord(a);
    rightBumper->SaveRecord(a);
    pusher->SaveRecord(a);
    ball->SaveRecord(a);

    // The values the frame step switches on or indexes its tables with are checked: a damaged file
    // is refused rather than played into a state the game has no way out of.
    a.Value(state, STATE_MAIN_MENU, STATE_INSERT_COIN, "state");
    a.Value(stateBeforePause, STATE_MAIN_MENU, STATE_INSERT_COIN, "stateBeforePause");
    a.Value(blinkTimer);
    a.Value(animFrame, 0, std::numeric_limits<std::int16_t>::max(), "animFrame");
    a.Value(ignition);
    a.Value(canMoveHands);
    for (bool* flag :
         {&cutScene, &rpmCutScene, &speedCutScene, &nextGearCutScene, &driftEnabledCutScene,
          &driftStartCutScene, &gearBoxCutScene, &scoreMultiplierEnabledCutScene, &scoreMultiplierCutScene,
          &chickExtraBall0CutScene, &chickExtraBall1CutScene, &extraBallCutScene, &nitrosCutScene,
          &korvaneCutScene, &ballLostCutScene, &ballSavedCutScene}) {
        a.Value(*flag);
    }
    a.Value(mushroomMultiplier);
    a.Value(mushroomMultiplierTimer.time);
    a.Value(mushroomHits);
    a.Value(bumperMultiplier);
    a.Value(bumperMultiplierTimer.time);
    a.Value(bumperHits);
    a.Value(rampMultiplier);
    a.Value(rampTimer.time);
    a.Value(rampHits);
    a.Value(nitros);
    a.Value(nitrosTimer.time);
    a.Value(korvane);
    a.Value(korvaneTimer.time);
    a.Value(drift);
    a.Value(driftTimer.time);
    a.Value(rpmSensorCollision);
    a.Value(driftSensorCollision);
    a.Value(indicatorsFlipped);
    a.Value(balls);
    a.Value(gear, 0, static_cast<std::int32_t>(speedMap.size()) - 1, "gear");
    a.Value(speed);
    a.Value(rpm, 0, static_cast<std::int32_t>(speedMap[0].size()) - 1, "rpm");
    a.Value(ramp);
    a.Value(score);
    a.Value(playTime);
    a.Value(distanceTraveled);
    a.Value(extraBallPoints);
    a.Value(scoreMultiplierPoints);
    a.Value(scoreMultiplier, 1, static_cast<std::uint8_t>(sScoreMultipliers.size() + 1), "scoreMultiplier");
    std::string sensorCameraName = sensorCamera != nullptr ? sensorCamera->Name() : std::string();
    a.Value(sensorCameraName);
    if (a.Loading()) {
        sensorCamera = sensorCameraName.empty() ? nullptr : GetObject().FindOptional(sensorCameraName);
    }
    a.Value(sensorCameraLerpSpeedMultiplier);

    nitrosLights->SaveRecord(a);
    nitrosSwitches->SaveRecord(a);
    rpmLights->SaveRecord(a);
    driftLights->SaveRecord(a);
    for (TableSwitch* lamp : {driftSwitch, chickExtraBall0Switch, chickExtraBall1Switch, extraBallSwitch}) {
        lamp->SaveRecord(a);
    }
    extraBallHitSwitch->SaveRecord(a);
    scoreMultiplierSwitch->SaveRecord(a);
    scoreMultiplierSwitches->SaveRecord(a);
    gears->SaveRecord(a);
    GearboxRecord(a, *gearbox);

    a.Value(ambient);
    a.Value(sunColor);
    a.Value(colorWave);
    if (a.Loading()) {
        engine::RenderSettings::SetAmbientLight(ambient);
        sun->color = sunColor;
    }
}

void Game::SaveGame() {
    ValueWriter writer;
    SaveArchive archive(writer);
    SaveRecords(archive);
    std::string error;
    if (!SafeFile::Write(saveGamePath, writer.Bytes(), error)) {
        engine::Log::Error("SaveGame exception " + error);
        return;
    }
    engine::Log::Info("game saved to " + saveGamePath);
}

bool Game::LoadGame() {
    if (!SafeFile::Exists(saveGamePath)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SafeFile::Read(saveGamePath, bytes, error)) {
        engine::Log::Error("LoadGame exception " + error);
        return false;
    }
    // A file that does not hold exactly the layout is damaged: nothing of it is applied.
    ValueReader check(bytes);
    SaveArchive checking(check, SaveArchive::Mode::CHECK);
    SaveRecords(checking);
    if (check.Failed()) {
        engine::Log::Error("LoadGame exception " + check.Error());
        return false;
    }
    if (!check.AtEnd()) {
        engine::Log::Error("LoadGame exception " + std::to_string(bytes.size() - check.Position()) +
                           " bytes after the last field");
        return false;
    }
    ValueReader reader(bytes);
    SaveArchive loading(reader, SaveArchive::Mode::LOAD);
    SaveRecords(loading);
    engine::Log::Info("game loaded from " + saveGamePath);
    return true;
}

void Game::DeleteSave() {
    std::string error;
    if (!SafeFile::Remove(saveGamePath, error)) {
        engine::Log::Error("DeleteSave exception " + error);
    }
}
