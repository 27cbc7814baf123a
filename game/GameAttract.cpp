// The attract animation and the table reset; the table's lamps and gauges do not animate here yet.

#include "game/Game.h"
#include "table/Ball.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

void Game::Demo() {}

void Game::ResetTable() {}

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

// Every lamp that blinks during a car mode glows, lit or not.
void Game::ResetGlowXMode() {
    driftSwitch->Glow(true);
    gears->Glow(true);
    rpmLights->Glow(true);
    driftLights->Glow(true);
    nitrosSwitches->Glow(true);
    nitrosLights->Glow(true);
}

// The same lamps show their logical state again.
void Game::RestoreGlowStates() {
    driftSwitch->SetGlowToSwitched();
    gears->SetGlowToSwitched();
    rpmLights->SetGlowToSwitched();
    driftLights->SetGlowToSwitched();
    nitrosSwitches->SetGlowToSwitched();
    nitrosLights->SetGlowToSwitched();
}
