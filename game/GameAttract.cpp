// The attract animation under the menus and the operations that bring the table to the start of a
// game: ball, flippers, plunger and kickers at rest, counters and multipliers cleared, every lamp off,
// lights back to normal.

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/ElectricPlate.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/Pusher.h"
#include "table/Speedometer.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"

namespace {
constexpr float DEMO_STEP = 0.5f;           // s between attract steps
constexpr float DEMO_WHEEL_SPEED = 100.0f;  // degrees per second

// The new turn is multiplied on the right of the current rotation, so the wheel spins about its
// own local X axis whichever way it already points. The angle is a step to add, not an absolute
// position.
void SpinWheel(engine::Object* wheel, float degrees) {
    engine::Transform& transform = wheel->GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), engine::Vector3(1.0f, 0.0f, 0.0f)));
}

// The moving parts back at rest. A part paused at the reset also forgets the velocities it captured,
// so that resuming it later starts it still.
void RestHand(Hand& hand) {
    hand.Reset();
    hand.pausedAngularVelocity = engine::Vector3(0.0f);
}

void RestPusher(Pusher& pusher) {
    pusher.Reset();
    pusher.pausedVelocity = engine::Vector3(0.0f);
}

void RestBumper(Bumper& bumper) {
    bumper.Reset();
    bumper.pausedVelocity = engine::Vector3(0.0f);
}
}  // namespace

// Two rates run here: the wheels turn on each call, while the lights and gauges move only once
// DEMO_STEP has built up in demoBlinkTimer. The cycle keeps its place in demoRpm, demoGear and
// demoSpeed, so the game's own rpm, gear and speed are left alone.
void Game::Demo() {
    const float deltaTime = engine::Time::DeltaTime();
    for (engine::Object* wheel : {wheel1, wheel2, wheel3, wheel4}) {
        // Scaling by the frame time keeps the spin independent of the frame rate: a frame of 0.02
        // s turns a wheel by 2 degrees.
        SpinWheel(wheel, DEMO_WHEEL_SPEED * deltaTime);
    }
    demoBlinkTimer += deltaTime;
    if (demoBlinkTimer < DEMO_STEP) {
        return;
    }
    // The remainder is dropped: a long frame advances the cycle by one step only.
    demoBlinkTimer = 0.0f;
    rpmLights->Blink();
    driftLights->Blink();
    driftSwitch->Blink();
    chickExtraBall0Switch->Blink();
    chickExtraBall1Switch->Blink();
    extraBallSwitch->Blink();
    scoreMultiplierSwitch->Blink();
    scoreMultiplierSwitches->Blink();
    gears->Blink();
    extraBallHitSwitch->Blink();
    nitrosLights->Blink();
    nitrosSwitches->Blink();
    for (Mushroom* mushroom : mushrooms) {
        mushroom->Blink();
    }
    // This tests demoRpm before it advances, so the plates blink on steps 1, 3, 5 and 7, which is
    // every other step even across the wrap from 7 to 0.
    if (demoRpm % 2 == 1) {
        for (ElectricPlate* plate : {electricPlate1, electricPlate2, electricPlate3, electricPlate4}) {
            plate->Blink();
        }
    }
    // demoRpm runs 0 to 7 and demoGear 0 to 5, giving a cycle of 48 steps. From gear 5 and rpm 7
    // the next step is gear 0 and rpm 0.
    if (demoRpm > 6) {
        demoRpm = 0;
        demoGear += 1;
        if (demoGear == 6) {
            demoGear = 0;
        }
    } else {
        demoRpm += 1;
    }
    // The lookup comes after both indices have wrapped, so it stays within gears 0-5 and rpm 0-7
    // and matches what the gauges are given next.
    demoSpeed = speedMap[demoGear][demoRpm];
    tachometer->SetRPM(demoRpm, true, false);
    speedometer->SetSpeed(demoSpeed, true, false);
    gearbox->SetGear(demoGear, false);
}

void Game::ResetTable() {
    ResetBall();
    RestPusher(*pusher);
    ResetHands();
    ResetBumpers();

    mushroomMultiplierTimer.SetTime(0.0f);
    mushroomMultiplier = 1;
    bumperMultiplierTimer.SetTime(0.0f);
    bumperMultiplier = 1;
    rampTimer.SetTime(0.0f);
    rampMultiplier = 1;

    score = 0;
    scoreMultiplierPoints = 0;
    scoreMultiplier = 1;
    indicatorsFlipped = false;
    balls = 3;
    gear = 0;
    rpm = 0;
    ramp = -1;
    distanceTraveled = 0.0f;
    extraBallPoints = 0;
    bumperHits = rampHits = mushroomHits = 0;
    // Read from the map rather than set to a number, so that speed agrees with the gear and rpm
    // cleared above.
    speed = speedMap[0][0];

    // The gauges and the gearbox are told separately, because Demo drives them with its own values
    // and clearing the fields would not move them.
    tachometer->SetRPM(0, true, false);
    speedometer->SetSpeed(speed, true, false);
    gearbox->SetGear(gear, false);

    scoreMultiplierSwitches->SwitchOff();
    sensorCameraLerpSpeedMultiplier = 1.0f;
    rpmLights->SwitchOff();
    driftLights->SwitchOff();
    driftSwitch->SwitchOff();
    chickExtraBall0Switch->SwitchOff();
    chickExtraBall1Switch->SwitchOff();
    extraBallSwitch->SwitchOff();
    scoreMultiplierSwitch->SwitchOff();
    gears->SwitchOff();
    nitrosSwitches->SwitchOff();
    nitrosLights->SwitchOff();
    for (ElectricPlate* plate : {electricPlate1, electricPlate2, electricPlate3, electricPlate4}) {
        plate->SwitchOff();
    }

    // The colour is held twice, in sunColor and on the light itself. SpecialModeLighting takes its
    // alpha from sunColor, so both must change together; the same goes for ambient and the render
    // settings.
    sunColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    sun->color = sunColor;
    ambient = normalModeAmbient;
    engine::RenderSettings::SetAmbientLight(ambient);

    shakes = 0;
    shakeTimer.SetTime(0.0f);
    // The next attract run waits a full DEMO_STEP before its first blink. demoRpm and demoGear are
    // not touched here.
    demoBlinkTimer = 0.0f;
}

// Clears what belongs to a single ball: play time and the three timed multipliers. Score, balls
// left, gear and rpm stay as they are; ResetTable clears those.
void Game::ResetBall() {
    ball->Reset();
    playTime = 0.0f;
    mushroomMultiplierTimer.SetTime(0.0f);
    mushroomMultiplier = 1;
    bumperMultiplierTimer.SetTime(0.0f);
    bumperMultiplier = 1;
    rampTimer.SetTime(0.0f);
    rampMultiplier = 1;
}

void Game::ResetHands() {
    for (Hand* hand : {leftHand, rightHand, upperLeftHand, upperRightHand, rpmHand}) {
        RestHand(*hand);
    }
}

void Game::ResetBumpers() {
    RestBumper(*leftBumper);
    RestBumper(*rightBumper);
}

void Game::ResetPusher() {
    RestPusher(*pusher);
}

// Turns the glow on for these six whatever their switched state. SpecialModeLighting ends with
// this call.
void Game::ResetGlowXMode() {
    driftSwitch->Glow(true);
    gears->Glow(true);
    rpmLights->Glow(true);
    driftLights->Glow(true);
    nitrosSwitches->Glow(true);
    nitrosLights->Glow(true);
}

// The counterpart of ResetGlowXMode: each element's glow follows its switched state again. Both
// methods must cover the same six elements, or one would keep its forced glow.
void Game::RestoreGlowStates() {
    driftSwitch->SetGlowToSwitched();
    gears->SetGlowToSwitched();
    rpmLights->SetGlowToSwitched();
    driftLights->SetGlowToSwitched();
    nitrosSwitches->SetGlowToSwitched();
    nitrosLights->SetGlowToSwitched();
}
