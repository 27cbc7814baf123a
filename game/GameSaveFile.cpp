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
#include "engine/math/Euler.h"
#include "engine/physics/RigidBody.h"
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

// A rotation as Euler degrees in the file; loading rebuilds the rotation.
void Rotation(SaveArchive& a, engine::Quaternion& rotation) {
    engine::Vector3 degrees = engine::Euler::FromQuaternion(rotation);
    a.Value(degrees);
    if (a.Loading()) {
        rotation = engine::Euler::ToQuaternion(degrees);
    }
}

void CameraRecord(SaveArchive& a, MainCamera& camera) {
    engine::Transform& transform = camera.GetTransform();
    // Saved while still gliding back from an earlier load: the file holds where the glide ends, so
    // that the next load has a state to return to.
    const bool gliding = camera.state == MainCamera::STATE_MOVE_SAVED_POSITION;
    std::uint8_t state = gliding ? camera.savedState : camera.state;
    a.Value(state, MainCamera::STATE_IDLE, MainCamera::STATE_START_INSERT_COIN, "camera state");
    if (state == MainCamera::STATE_MOVE_SAVED_POSITION) {
        a.Refuse("camera state out of range (7)");  // a glide that would never end
    }
    a.Value(camera.nextState);
    engine::Vector3 position = gliding ? camera.savedPosition : transform.Position();
    a.Value(position);
    engine::Quaternion rotation = gliding ? camera.savedRotation : transform.Rotation();
    Rotation(a, rotation);
    a.Value(camera.followPosition);
    a.Value(camera.followTarget);
    a.Value(camera.prevTargetPosition);
    a.Value(camera.moveTime);
    a.Value(camera.moveEndTime);
    a.Value(camera.startPosition);
    a.Value(camera.endPosition);
    a.Value(camera.startTarget);
    a.Value(camera.endTarget);
    if (a.Loading()) {
        // The camera glides back to where it was.
        camera.savedState = state;
        camera.savedPosition = position;
        camera.savedRotation = rotation;
        camera.retSaveTime = 0.0f;
        camera.state = MainCamera::STATE_MOVE_SAVED_POSITION;
    }
}

void HandRecord(SaveArchive& a, Hand& hand) {
    engine::Quaternion rotation = hand.body->Rotation();
    Rotation(a, rotation);
    a.Value(hand.pausedAngularVelocity);
    if (a.Loading()) {
        hand.body->SetRotation(rotation);
    }
}

void BumperRecord(SaveArchive& a, Bumper& bumper) {
    a.Value(bumper.state);
    engine::Vector3 position = bumper.body->Position();
    a.Value(position);
    a.Value(bumper.pausedVelocity);
    if (a.Loading()) {
        bumper.body->SetPosition(position);
    }
}

void PusherRecord(SaveArchive& a, Pusher& pusher) {
    a.Value(pusher.addForce);
    engine::Vector3 position = pusher.body->Position();
    a.Value(position);
    a.Value(pusher.pausedVelocity);
    if (a.Loading()) {
        pusher.body->SetPosition(position);
    }
}

void BallRecord(SaveArchive& a, Ball& ball) {
    engine::Vector3 position = ball.body->Position();
    a.Value(position);
    engine::Quaternion rotation = ball.body->Rotation();
    Rotation(a, rotation);
    a.Value(ball.pausedVelocity);
    a.Value(ball.pausedAngularVelocity);
    a.Value(ball.currEngineVolume);
    a.Value(ball.dstEngineVolume);
    a.Value(ball.albedoColor);
    a.Value(ball.glowColor);
    if (a.Loading()) {
        ball.body->SetWorldPose(position, rotation);
        ball.SetAlbedoColor(ball.albedoColor.r, ball.albedoColor.g, ball.albedoColor.b);
        ball.SetGlowColor(ball.glowColor.r, ball.glowColor.g, ball.glowColor.b);
    }
}

void LampRecord(SaveArchive& a, TableSwitch& lamp) {
    bool switched = lamp.switched;
    a.Value(switched);
    if (a.Loading()) {
        lamp.SetSwitched(switched);
    }
}

void LampGroupRecord(SaveArchive& a, TableSwitchGroup& group) {
    for (TableSwitch* lamp : group.switches) {
        LampRecord(a, *lamp);
    }
}

void TargetRecord(SaveArchive& a, TableHitSwitch& target) {
    bool switched = target.switched;
    a.Value(switched);
    a.Value(target.glowTimer);
    if (a.Loading()) {
        target.switched = switched;
        target.Glow(switched);
    }
}

void GearboxRecord(SaveArchive& a, Gearbox& gearbox) {
    std::int32_t gear = gearbox.gear;
    a.Value(gear);
    if (a.Loading()) {
        gearbox.gear = gear;
    }
    for (TableSwitch* lamp : gearbox.gears) {
        LampRecord(a, *lamp);
    }
}

}  // namespace

// The file's layout, in order; the same walk writes, checks and loads.
void Game::SaveRecords(SaveArchive& a) {
    CameraRecord(a, *mainCamera);
    for (Hand* hand : {leftHand, rightHand, rpmHand, upperLeftHand, upperRightHand}) {
        HandRecord(a, *hand);
    }
    BumperRecord(a, *leftBumper);
    BumperRecord(a, *rightBumper);
    PusherRecord(a, *pusher);
    BallRecord(a, *ball);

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

    LampGroupRecord(a, *nitrosLights);
    for (TableHitSwitch* target : nitrosSwitches->switches) {
        TargetRecord(a, *target);
    }
    LampGroupRecord(a, *rpmLights);
    LampGroupRecord(a, *driftLights);
    for (TableSwitch* lamp : {driftSwitch, chickExtraBall0Switch, chickExtraBall1Switch, extraBallSwitch}) {
        LampRecord(a, *lamp);
    }
    TargetRecord(a, *extraBallHitSwitch);
    LampRecord(a, *scoreMultiplierSwitch);
    LampGroupRecord(a, *scoreMultiplierSwitches);
    LampGroupRecord(a, *gears);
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
