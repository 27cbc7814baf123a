// The table rules: the one scoring formula, what each sensor crossing and each collision means, the
// ramps and the repeated-ramp award, the pop-bumper and kicker windows, the extra ball and the score
// multiplier. A rule never plays a cut scene itself; it raises a flag that the next PLAY frame takes.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"
#include "hud/ScoreCounter.h"
#include "table/Ball.h"
#include "table/ElectricPlate.h"
#include "table/TableHitSwitch.h"
#include "table/TableSensor.h"
#include "table/TableSwitch.h"

namespace {
// The level the ball's engine sound climbs towards on a ramp entry, in the shooter lane and when parked.
constexpr float ENGINE_REV = 4.0f;
// The camera glides to a fast shot's anchor ten times quicker than to the others.
constexpr float FAST_SHOT = 10.0f;
// An award above this shows as a big score.
constexpr int SMALL_SCORE_LIMIT = 9999;
// Hits of one ball that earn an extra-ball point, and ramp exits that earn a score-multiplier point.
constexpr int HITS_PER_EXTRA_BALL_POINT = 100;
constexpr int RAMPS_PER_SCORE_MULTIPLIER_POINT = 20;
constexpr std::uint8_t MAX_HIT_MULTIPLIER = 100;
constexpr std::uint8_t MAX_SCORE_MULTIPLIER = 6;  // the lamp lights only below x7
constexpr std::uint8_t POINTS_TO_LIGHT = 3;

// f x s truncated toward zero; an award beyond the 32-bit range (every mode at once on a full
// pop-bumper window) is held at the range's end instead of wrapping.
int TruncatePoints(float points) {
    if (!(points < 2147483648.0f)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (points <= -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<int>(points);
}

void Raise(bool& flag, bool& cutScene) {
    flag = true;
    cutScene = true;
}
}  // namespace

void Game::AddScore(int s, const std::string& info, engine::AudioSource* sound, int repeat) {
    // 32-bit floats in exactly this order: speed 5 at x1 turns 100 into 104, not 105.
    float f = (static_cast<float>(speed) * 0.01f + 1.0f) * static_cast<float>(scoreMultiplier);
    if (nitros) {
        f *= NITROS_MULTIPLIER;
    }
    if (drift) {
        f *= DRIFT_MULTIPLIER;
    }
    if (korvane) {
        f *= KORVANE_MULTIPLIER;
    }
    const int points = TruncatePoints(f * static_cast<float>(s));
    score += points;
    ruleCounters.bestScore = std::max(ruleCounters.bestScore, score);
    Display* display = Hud::instance->display;
    display->scoreCounter->SetScore(score);
    const std::string number = ScoreCounter::NumberWithSpaces(points);
    const std::string text = info.empty() ? number : info + " " + number;
    display->AddText(text,
                     points > SMALL_SCORE_LIMIT ? DisplayText::TYPE_BIG_SCORE : DisplayText::TYPE_SMALL_SCORE,
                     sound, repeat);
}

void Game::CompleteRamp(int n, bool gearCheck) {
    if (gearCheck && !ModeRuns() && rpm == 7) {
        Raise(gearBoxCutScene, cutScene);
    }
    if (ramp == n && (rampTimer.IsMoreTime() || ModeRuns())) {
        AddScore(rampMultiplier * SCORE_REPEAT_RAMP);
        if (ball->ohYeahSpeaker != nullptr) {
            ball->ohYeahSpeaker->Play();
        }
        // The factor has no limit of its own; it stops where its byte does rather than wrapping to 0.
        if (rampMultiplier < std::numeric_limits<std::uint8_t>::max()) {
            rampMultiplier += 1;
        }
        ruleCounters.Feature("repeated_ramp");
    }
    rampTimer.SetTime(REPEAT_RAMP_TIME);
}

void Game::AddRampHit() {
    rampHits += 1;
    if (rampHits > 0 && rampHits % RAMPS_PER_SCORE_MULTIPLIER_POINT == 0) {
        AddScoreMultiplierPoint();
    }
}

void Game::AddExtraBallPoint() {
    extraBallPoints += 1;
    if (extraBallPoints < POINTS_TO_LIGHT) {
        return;
    }
    if (!chickExtraBall0Switch->IsSwitchedOn()) {
        Raise(chickExtraBall0CutScene, cutScene);
    }
    if (!chickExtraBall1Switch->IsSwitchedOn()) {
        Raise(chickExtraBall1CutScene, cutScene);
    }
}

void Game::AddScoreMultiplierPoint() {
    scoreMultiplierPoints += 1;
    if (scoreMultiplierPoints >= POINTS_TO_LIGHT && scoreMultiplier <= MAX_SCORE_MULTIPLIER &&
        !scoreMultiplierSwitch->IsSwitchedOn()) {
        Raise(scoreMultiplierEnabledCutScene, cutScene);
    }
}

void Game::SensorEntered(std::int32_t id) {
    switch (id) {
        case TableSensor::PUSHER: {
            const bool fromParking = sensorCamera != nullptr && sensorCamera == parkingCamera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            canMoveHands = false;
            sensorCamera = pusherCamera;
            if (!fromParking) {
                ball->SetEngine(ENGINE_REV);
                PlayMusic();
            }
            break;
        }
        case TableSensor::PARKING:
            sensorCameraLerpSpeedMultiplier = 1.0f;
            sensorCamera = parkingCamera;
            canMoveHands = false;
            ball->SetEngine(ENGINE_REV);
            PlayMusic();
            break;
        case TableSensor::RAMP1_0:
        case TableSensor::RAMP2_0:
        case TableSensor::RAMP3_0:
        case TableSensor::RAMP4_0:
        case TableSensor::RAMP5_0:
            ramp = 1 + (id - TableSensor::RAMP1_0) / 2;
            ball->SetEngine(ENGINE_REV);
            break;
        case TableSensor::UTURN0:
            ramp = 4;
            ball->SetEngine(ENGINE_REV);
            if (!ModeRuns() && driftSwitch->IsSwitchedOn()) {
                Raise(driftStartCutScene, cutScene);
            }
            break;
        case TableSensor::RAMP1_1:
        case TableSensor::RAMP2_1:
        case TableSensor::RAMP3_1:
        case TableSensor::RAMP4_1:
        case TableSensor::RAMP5_1: {
            const int n = 1 + (id - TableSensor::RAMP1_1) / 2;
            // The ramp that shifts into the next gear: ramp 1 from neutral, ramp 2 from first, ramp 3
            // from third.
            const bool gearCheck = (n == 1 && gear == 0) || (n == 2 && gear == 1) || (n == 3 && gear == 3);
            if (ramp == n) {
                ruleCounters.Feature("ramp:" + std::to_string(n));
            }
            CompleteRamp(n, gearCheck && ramp == n);
            AddRampHit();
            ramp = -1;
            break;
        }
        case TableSensor::UTURN1: {
            const bool made = ramp == 4;
            if (made) {
                ruleCounters.Feature("ramp:uturn");
            }
            CompleteRamp(4, (gear == 2 || gear == 4) && made);
            if (made && scoreMultiplierSwitch->IsSwitchedOn()) {
                Raise(scoreMultiplierCutScene, cutScene);
            }
            AddRampHit();
            ramp = -1;
            break;
        }
        case TableSensor::HOLE:
            if (playTime <= TRY_AGAIN_TIME) {
                // A false start: the ball is served again and no ball is lost.
                ResetBall();
                Hud::instance->display->AddText(sFalseStart, DisplayText::TYPE_SIMPLE_TEXT);
                ignition = true;
            } else if (extraBallSwitch->IsSwitchedOn()) {
                Raise(ballSavedCutScene, cutScene);
            } else {
                Raise(ballLostCutScene, cutScene);
            }
            break;
        case TableSensor::EXTRA_BALL_1:
            if (chickExtraBall1Switch->IsSwitchedOn() && !extraBallSwitch->IsSwitchedOn()) {
                Raise(extraBallCutScene, cutScene);
            }
            break;
        case TableSensor::DRIFT0:
        case TableSensor::DRIFT1:
        case TableSensor::DRIFT2:
        case TableSensor::DRIFT3:
        case TableSensor::DRIFT4:
            DriftSensorEntered(id - TableSensor::DRIFT0);
            break;
        case TableSensor::RPM0:
        case TableSensor::RPM1:
        case TableSensor::RPM2:
            RpmSensorEntered(id - TableSensor::RPM0);
            break;
        case TableSensor::DEADEND:
            sensorCamera = deadEndCamera;
            sensorCameraLerpSpeedMultiplier = FAST_SHOT;
            break;
        case TableSensor::UTURN:
            sensorCamera = uTurnCamera;
            sensorCameraLerpSpeedMultiplier = FAST_SHOT;
            break;
        case TableSensor::WRONGWAY:
            sensorCamera = wrongWayCamera;
            sensorCameraLerpSpeedMultiplier = FAST_SHOT;
            break;
        case TableSensor::DRIFT:
            sensorCamera = driftLightsCamera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            electricPlate3->SwitchOn(true);
            break;
        case TableSensor::EXTRA_BALL_0:
            sensorCamera = extraBall0Camera1;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            break;
        case TableSensor::HAND1:
            sensorCamera = hand1Camera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            break;
        case TableSensor::HAND2:
            sensorCamera = hand2Camera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            break;
        case TableSensor::HAND4:
            sensorCamera = hand4Camera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            electricPlate1->SwitchOn(true);
            break;
        case TableSensor::HAND5:
            sensorCamera = hand5Camera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            electricPlate2->SwitchOn(true);
            break;
        case TableSensor::RPM:
            sensorCamera = rpmLightsCamera;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            break;
        case TableSensor::PLATE4:
            electricPlate4->SwitchOn(true);
            break;
        default:
            break;
    }
}

void Game::SensorExited(std::int32_t id) {
    switch (id) {
        case TableSensor::PUSHER:
            sensorCamera = nullptr;
            canMoveHands = true;
            PlayMusic();
            engine::Log::Info("pusher exited");
            break;
        case TableSensor::DEADEND:
        case TableSensor::UTURN:
        case TableSensor::WRONGWAY:
            sensorCamera = nullptr;
            sensorCameraLerpSpeedMultiplier = 1.0f;
            break;
        case TableSensor::DRIFT:
            sensorCamera = nullptr;
            electricPlate3->SwitchOff();
            break;
        case TableSensor::HAND4:
            sensorCamera = nullptr;
            electricPlate1->SwitchOff();
            break;
        case TableSensor::HAND5:
            sensorCamera = nullptr;
            electricPlate2->SwitchOff();
            break;
        case TableSensor::EXTRA_BALL_0:
        case TableSensor::HAND1:
        case TableSensor::HAND2:
        case TableSensor::RPM:
            sensorCamera = nullptr;
            break;
        case TableSensor::PLATE4:
            electricPlate4->SwitchOff();
            break;
        case TableSensor::DRIFT0:
        case TableSensor::DRIFT1:
        case TableSensor::DRIFT2:
        case TableSensor::DRIFT3:
        case TableSensor::DRIFT4:
            DriftSensorExited(id - TableSensor::DRIFT0);
            break;
        case TableSensor::RPM0:
        case TableSensor::RPM1:
        case TableSensor::RPM2:
            RpmSensorExited(id - TableSensor::RPM0);
            break;
        default:
            break;
    }
}

void Game::CollisionWithHitSwitch(std::int32_t id) {
    if (id >= TableHitSwitch::NITROS_N && id <= TableHitSwitch::NITROS_S) {
        NitrosSwitchHit(id - TableHitSwitch::NITROS_N);
        return;
    }
    if (id != TableHitSwitch::EXTRA_BALL) {
        return;
    }
    if (chickExtraBall0Switch->IsSwitchedOn() && !extraBallSwitch->IsSwitchedOn()) {
        Raise(extraBallCutScene, cutScene);
    } else {
        AddScore(SCORE_EXTRA_BALL_SPOT);
    }
}

void Game::CollisionWithMushroom() {
    AddScore(mushroomMultiplier * (ModeRuns() ? SCORE_MUSHROOM_XMODE : SCORE_MUSHROOM));
    mushroomMultiplierTimer.SetTime(MUSHROOM_MULTIPLIER_TIME);
    if (mushroomMultiplier < MAX_HIT_MULTIPLIER) {
        mushroomMultiplier += 1;
    }
    mushroomHits += 1;
    if (mushroomHits % HITS_PER_EXTRA_BALL_POINT == 0) {
        AddExtraBallPoint();
    }
}

void Game::CollisionWithBumper() {
    AddScore(bumperMultiplier * (ModeRuns() ? SCORE_BUMPER_XMODE : SCORE_BUMPER));
    bumperMultiplierTimer.SetTime(BUMPER_MULTIPLIER_TIME);
    if (bumperMultiplier < MAX_HIT_MULTIPLIER) {
        bumperMultiplier += 1;
    }
    bumperHits += 1;
    if (bumperHits % HITS_PER_EXTRA_BALL_POINT == 0) {
        AddExtraBallPoint();
    }
}

void Game::CollisionWithHand() {
    // Touching a flipper breaks a ramp in progress: the ball must pass the entry again.
    if (ramp >= 0) {
        ramp = -1;
    }
}

void Game::CollisionWithPusher() {
    // A ball back on the plunger early keeps its false-start protection.
    if (playTime <= TRY_AGAIN_TIME) {
        playTime = 0.0f;
    }
}
