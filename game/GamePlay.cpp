// The frame work of STATE_PLAY: input, lamp blink, timers, the modes' colour wave, the car's wheels and
// the pending cut scene.

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/RenderSettings.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {
constexpr float BLINK_PERIOD = 0.5f;            // s
constexpr float COLOR_WAVE_SPEED = 5.2359877f;  // rad/s, a period of 1.2 s
constexpr float WHEEL_DEGREES_PER_KMPH = 2.0f;  // degrees per second per km/h
}  // namespace

// GetInput sets the touch flags that FlipLaneIndicators reads, so it runs first.
void Game::PlayFrame(float deltaTime) {
    if (!hudConsumedInput) {
        GetInput();
    }
    FlipLaneIndicators();

    blinkTimer += deltaTime;
    if (blinkTimer >= BLINK_PERIOD) {
        // During a mode whole groups blink; otherwise BlinkIfSwitched is used, on a different set
        // of lamps.
        if (korvane || nitros || drift) {
            driftSwitch->Blink();
            gears->Blink();
            rpmLights->Blink();
            driftLights->Blink();
            nitrosSwitches->Blink();
            nitrosLights->Blink();
        } else {
            driftSwitch->BlinkIfSwitched();
            gears->BlinkIfSwitched();
            chickExtraBall0Switch->BlinkIfSwitched();
            chickExtraBall1Switch->BlinkIfSwitched();
            scoreMultiplierSwitch->BlinkIfSwitched();
        }
        // Keeps the remainder so the rhythm does not drift: 0.52 s leaves 0.02 s. A long frame of
        // 1.3 s blinks once and leaves 0.3 s.
        blinkTimer = std::fmod(blinkTimer, BLINK_PERIOD);
    }

    if (mushroomMultiplierTimer.Tick()) {
        mushroomMultiplier = 1;
    }
    if (bumperMultiplierTimer.Tick()) {
        bumperMultiplier = 1;
    }
    if (rampTimer.Tick()) {
        rampMultiplier = 1;
    }
    // Modes end before the colour wave below, so the ambient light restored by ModeEnded is not
    // tinted again in the same frame unless another mode still runs.
    if (nitrosTimer.Tick()) {
        StopNitros();
    }
    if (korvaneTimer.Tick()) {
        StopKorvane();
    }
    if (driftTimer.Tick()) {
        StopDrift();
    }

    if (nitros || korvane || drift) {
        // Maps the sine from -1..1 to 0..1. With colorWave at 0, f is 0.5: each running mode
        // halves its own ambient channel and the flippers glow at 0.5.
        const float f = (std::sin(colorWave) + 1.0f) * 0.5f;
        if (korvane) {
            ambient.r = f * normalModeAmbient.r;
        }
        if (drift) {
            ambient.g = f * normalModeAmbient.g;
        }
        if (nitros) {
            ambient.b = f * normalModeAmbient.b;
        }
        engine::RenderSettings::SetAmbientLight(ambient);
        Hand::SetGlowColor(1.0f - f, 1.0f - f, 1.0f - f);
        colorWave += deltaTime * COLOR_WAVE_SPEED;
    }

    if (canMoveHands) {
        playTime += deltaTime;
    }
    distanceTraveled += deltaTime * static_cast<float>(speed);
    ball->UpdateEngine();

    if (speed > 0) {
        // At 100 km/h a frame of 0.02 s turns the wheels by 4 degrees.
        const float degrees = static_cast<float>(speed) * WHEEL_DEGREES_PER_KMPH * deltaTime;
        for (engine::Object* wheel : {wheel1, wheel2, wheel3, wheel4}) {
            wheel->GetTransform().Rotate(engine::Vector3(degrees, 0.0f, 0.0f));
        }
    }

    if (cutScene) {
        // The result decides whether ShowCutScene is called again next frame.
        cutScene = ShowCutScene();
    }
}
