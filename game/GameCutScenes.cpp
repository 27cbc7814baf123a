// Cut scenes: when the rules light a feature, the next PLAY frame takes the most important pending
// flag, flies the camera to the lit element, freezes the table and plays a two-second animation whose
// first tick applies the progression (an RPM step, a gear, a mode, a lamp) and shows its announcement.

#include <algorithm>
#include <string>

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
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
constexpr float SHOT_FLIGHT_TIME = 1.0f;  // s of the camera's flight to a shot
constexpr float LOOK_AHEAD = 10.0f;       // scene units in front of an anchor that frames no element
constexpr std::int16_t LAST_TICK = 60;    // ticks 1-59 blink; tick 60 closes the animation
// The multiplier starts at 1, which has no lamp. Values 2 to 7 use lamps 0 to 5, hence the "- 2"
// wherever a lamp is picked after the raise.
constexpr int MAX_SCORE_MULTIPLIER = 7;
// Gear 0 is the start and gears 1 to 5 have lamps 0 to 4.
constexpr int MAX_GEAR = 5;
constexpr int MAX_RPM = 7;

// Gives the camera something to look at when a shot has no single element to frame, as with nitros
// and the lost ball.
engine::Vector3 PointAhead(const engine::Object* anchor) {
    const engine::Transform& transform = anchor->GetTransform();
    return transform.Position() + transform.Forward() * LOOK_AHEAD;
}

// Hud::instance and its display must exist before any cut scene ticks; neither is checked.
void Show(const std::string& text, std::uint8_t type) {
    Hud::instance->display->AddText(text, type, nullptr, 0);
}
}  // namespace

// Common start of every shot. It sends the camera off, freezes the table if asked and rewinds the
// animation; nothing of the progression changes until CutSceneFrame sees that the camera has
// arrived. A null sound gives a silent shot.
void Game::StartShot(const engine::Object* anchor, const engine::Vector3& target, std::uint8_t shotState,
                     engine::AudioSource* sound, bool pause) {
    mainCamera->MoveTo(anchor->GetTransform().Position(), target, SHOT_FLIGHT_TIME,
                       MainCamera::STATE_MOVE_ENDED);
    if (pause) {
        PauseAllPausables();
    }
    PauseMusic();
    // Frame 0 is what makes the next tick run CutSceneStart, so each shot in a chain has to pass
    // through here.
    animFrame = 0;
    animationTimer.SetTime(shotState == STATE_BALL_LOST ? 0.0f : CUT_SCENE_TICK);
    state = shotState;
    if (shotState == STATE_BALL_SAVED || shotState == STATE_BALL_LOST) {
        ball->StopEngine();
    }
    if (sound != nullptr) {
        sound->Play();
    }
    // The state doubles as an index, so cutScenes needs an entry for every shot state.
    ruleCounters.cutScenes[shotState] += 1;
}

// The order of the tests is the priority. One call starts at most one shot and lowers only that
// flag; the others wait for a later call. If an RPM step raises both the speed and the next-gear
// flag, the speed is shown first.
bool Game::ShowCutScene() {
    if (rpmCutScene) {
        StartShot(tachometerCamera, tachometer->GetTransform().Position(), STATE_SHOW_RPM, ball->slideSpeaker,
                  true);
        rpmCutScene = false;
        return true;
    }
    if (speedCutScene) {
        StartShot(speedometerCamera, speedometer->GetTransform().Position(), STATE_SHOW_SPEED,
                  ball->slideSpeaker, true);
        speedCutScene = false;
        return true;
    }
    if (nextGearCutScene) {
        engine::Object* const cameras[] = {gear1Camera, gear2Camera, gear3Camera, gear4Camera, gear5Camera};
        // Before the shift, gear g looks at the lamp of gear g + 1: gear 0 gives lamp 0 and
        // gear1Camera. The clamp keeps the index inside the five cameras.
        const int lamp = std::clamp(gear, 0, MAX_GEAR - 1);
        // Raised only by an RPM step, so the table is already paused by the shot before it.
        StartShot(cameras[lamp], gears->GetSwitchPosition(lamp), STATE_SHOW_NEXT_GEAR, ball->slideSpeaker,
                  false);
        nextGearCutScene = false;
        return true;
    }
    if (gearBoxCutScene) {
        // gear is still the old one here, so this is the same position that CutSceneBlink reaches
        // as gear - 1 once CutSceneStart has shifted up.
        StartShot(gearboxCamera, gearbox->GetSwitchPosition(std::clamp(gear, 0, MAX_GEAR - 1)),
                  STATE_SHOW_GEARBOX, ball->slideSpeaker, true);
        gearBoxCutScene = false;
        return true;
    }
    if (driftEnabledCutScene) {
        StartShot(driftUTurnCamera, driftSwitch->GetTransform().Position(), STATE_SHOW_DRIFT,
                  ball->slideSpeaker, true);
        driftEnabledCutScene = false;
        return true;
    }
    // Shares its camera and target with the shot above; the separate state is what makes
    // CutSceneStart begin the mode instead of lighting the lamp.
    if (driftStartCutScene) {
        StartShot(driftUTurnCamera, driftSwitch->GetTransform().Position(), STATE_SHOW_START_DRIFT,
                  ball->burnoutSpeaker, true);
        driftStartCutScene = false;
        return true;
    }
    if (scoreMultiplierEnabledCutScene) {
        StartShot(scoreMultiplierCamera, scoreMultiplierSwitch->GetTransform().Position(),
                  STATE_SHOW_NEXT_SCORE_MULTIPLIER, ball->slideSpeaker, true);
        scoreMultiplierEnabledCutScene = false;
        return true;
    }
    if (scoreMultiplierCutScene) {
        // scoreMultiplier has not been raised yet. Values 1 to 3, about to become 2 to 4, use the
        // left camera and higher ones the right. At 3 the lamp is 2, the one CutSceneStart lights
        // as 4 - 2.
        engine::Object* anchor =
            scoreMultiplier <= 3 ? scoreMultiplierLeftCamera : scoreMultiplierRightCamera;
        const int lamp = std::clamp(scoreMultiplier - 1, 0, MAX_SCORE_MULTIPLIER - 2);
        StartShot(anchor, scoreMultiplierSwitches->GetSwitchPosition(lamp), STATE_SHOW_SCORE_MULTIPLIER,
                  ball->slideSpeaker, true);
        scoreMultiplierCutScene = false;
        return true;
    }
    if (chickExtraBall0CutScene) {
        StartShot(extraBall0Camera0, chickExtraBall0Switch->GetTransform().Position(),
                  STATE_SHOW_EXTRA_BALL_0, ball->slideSpeaker, true);
        chickExtraBall0CutScene = false;
        return true;
    }
    if (chickExtraBall1CutScene) {
        StartShot(extraBall1Camera, chickExtraBall1Switch->GetTransform().Position(), STATE_SHOW_EXTRA_BALL_1,
                  ball->slideSpeaker, true);
        chickExtraBall1CutScene = false;
        return true;
    }
    if (extraBallCutScene) {
        StartShot(extraBallCamera, extraBallSwitch->GetTransform().Position(), STATE_SHOW_EXTRA_BALL,
                  ball->slideSpeaker, true);
        extraBallCutScene = false;
        return true;
    }
    if (ballSavedCutScene) {
        StartShot(extraBallCamera, extraBallSwitch->GetTransform().Position(), STATE_BALL_SAVED, skidSpeaker,
                  true);
        // Counted here because CutSceneStart has no case for STATE_BALL_SAVED.
        ruleCounters.Feature("extra_ball_used");
        ballSavedCutScene = false;
        return true;
    }
    if (nitrosCutScene) {
        StartShot(nitrosCamera, PointAhead(nitrosCamera), STATE_SHOW_NITROS, ball->burnoutSpeaker, true);
        nitrosCutScene = false;
        return true;
    }
    if (korvaneCutScene) {
        StartShot(speedometerCamera, speedometer->GetTransform().Position(), STATE_SHOW_KORVANE,
                  ball->burnoutSpeaker, true);
        korvaneCutScene = false;
        return true;
    }
    if (ballLostCutScene) {
        StartShot(ballLostCamera, PointAhead(ballLostCamera), STATE_BALL_LOST, skidSpeaker, true);
        ballLostCutScene = false;
        return false;  // the bonus tally runs with no shot pending
    }
    return false;
}

// Drives the running shot by ticks: 0 applies the progression, 1 to 59 blink, 60 closes and asks
// for the next shot.
void Game::CutSceneFrame() {
    // The order matters: while the camera is still flying the timer is not ticked, so the flight
    // takes nothing from the animation.
    if (!mainCamera->MoveEnded() || !animationTimer.Tick()) {
        return;
    }
    if (animFrame >= LAST_TICK) {
        // The closing tick runs again when no shot follows (NextCutScene clears the chain first, the
        // camera flies back on the tick after), but its action is applied once: an award at the end
        // of a mode's scene pays once.
        if (animFrame == LAST_TICK) {
            CutSceneClose();
            // Has to come before NextCutScene: a following shot sets animFrame back to 0, and a
            // later assignment here would overwrite that and skip its start.
            animFrame = LAST_TICK + 1;
        }
        NextCutScene();
    } else if (animFrame == 0) {
        CutSceneStart();
        animFrame += 1;
    } else {
        // animFrame is 1 to 59 here, so blinkSequance must hold at least 60 entries; entry 0 is
        // not read.
        CutSceneBlink(blinkSequance[static_cast<std::size_t>(animFrame)]);
        animFrame += 1;
    }
    animationTimer.SetTime(CUT_SCENE_TICK);
}

// The progression changes here and not when a flag is raised, so ShowCutScene works with the old
// gear and multiplier while the blink and close steps work with the new ones.
void Game::CutSceneStart() {
    switch (state) {
        case STATE_SHOW_RPM:
            rpm = std::min(rpm + 1, MAX_RPM);
            Show(std::to_string(rpm * 1000) + sSpace + sRPM, DisplayText::TYPE_SUPER_TEXT);
            tachometer->SetRPM(rpm, true, true);
            // Speed is never stepped by itself; it follows from gear and rpm. In gear 2, going
            // from 3 to 4 reads speedMap[2][4].
            speed = speedMap[static_cast<std::size_t>(gear)][static_cast<std::size_t>(rpm)];
            // Only multiples of 20 earn a speed shot and an extra-ball point: 40 does, 50 does
            // not. Zero is excluded because it would pass the remainder test.
            if (speed > 0 && speed % 20 == 0) {
                speedCutScene = true;
                AddExtraBallPoint();
            }
            // Top rpm leads to the next gear in gears 0 to 4 and to korvane in gear 5. The flag is
            // picked up by a later ShowCutScene.
            if (rpm == MAX_RPM) {
                if (gear <= MAX_GEAR - 1) {
                    nextGearCutScene = true;
                } else {
                    korvaneCutScene = true;
                }
            }
            break;
        case STATE_SHOW_SPEED:
            Show(std::to_string(speed) + sSpace + sKmph, DisplayText::TYPE_SUPER_TEXT);
            speedometer->SetSpeed(speed, true, true);
            break;
        case STATE_SHOW_NEXT_GEAR:
            Show(sChangeGear, DisplayText::TYPE_SIMPLE_TEXT);
            gears->SwitchOn(gear, true);  // lamp g stands for gear g + 1
            break;
        case STATE_SHOW_GEARBOX:
            if (gear >= MAX_GEAR) {
                break;  // only gears 0-4 have a ramp to shift up from
            }
            // The text and the lamp to turn off are both indexed by the old gear, so these two
            // lines must stay above the increment. From gear 0 they use entry 0, which stands for
            // gear 1.
            Show(sGears[static_cast<std::size_t>(gear)], DisplayText::TYPE_SUPER_TEXT);
            gears->SwitchOff(gear);
            rpm = 0;
            gear += 1;
            // A new gear starts at rpm 0, so the speed comes from the first column of its row.
            speed = speedMap[static_cast<std::size_t>(gear)][0];
            gearbox->SetGear(gear, true);
            tachometer->SetRPM(0, true, false);
            speedometer->SetSpeed(speed, true, false);
            ruleCounters.Feature("gear:" + std::to_string(gear));
            break;
        case STATE_SHOW_DRIFT:
            Show(sDriftEnabled, DisplayText::TYPE_SIMPLE_TEXT);
            driftSwitch->SwitchOn(true);
            break;
        case STATE_SHOW_START_DRIFT:
            Show(sDrift, DisplayText::TYPE_SUPER_TEXT);
            drift = true;
            // Higher gears make the mode last longer: gear 3 adds 30 to DRIFT_TIME. Nitros uses
            // the same rule with its own base.
            driftTimer.SetTime(10.0f * static_cast<float>(gear) + DRIFT_TIME);
            SpecialModeLighting(0.0f, 0.5f, 0.0f);
            ruleCounters.Feature("mode:drift");
            break;
        case STATE_SHOW_NITROS:
            Show(sNitros, DisplayText::TYPE_SUPER_TEXT);
            nitrosTimer.SetTime(10.0f * static_cast<float>(gear) + NITROS_TIME);
            nitros = true;
            SpecialModeLighting(0.0f, 0.0f, 0.5f);
            ruleCounters.Feature("mode:nitros");
            break;
        case STATE_SHOW_KORVANE:
            Show(sKorvane, DisplayText::TYPE_SUPER_TEXT);
            korvane = true;
            korvaneTimer.SetTime(KORVANE_TIME);
            SpecialModeLighting(0.5f, 0.0f, 0.0f);
            ruleCounters.Feature("mode:korvane");
            break;
        case STATE_SHOW_EXTRA_BALL_0:
            Show(sExtraBallEnabled, DisplayText::TYPE_SIMPLE_TEXT);
            chickExtraBall0Switch->SwitchOn(true);
            break;
        case STATE_SHOW_EXTRA_BALL_1:
            Show(sExtraBallEnabled, DisplayText::TYPE_SIMPLE_TEXT);
            chickExtraBall1Switch->SwitchOn(true);
            break;
        case STATE_SHOW_EXTRA_BALL:
            Show(sExtraBall, DisplayText::TYPE_SUPER_TEXT);
            // The two lamps that led to the extra ball go out as it lights, and the points restart
            // from zero for the next one.
            chickExtraBall0Switch->SwitchOff();
            chickExtraBall1Switch->SwitchOff();
            extraBallSwitch->SwitchOn(true);
            extraBallPoints = 0;
            ruleCounters.Feature("extra_ball_lit");
            break;
        case STATE_SHOW_NEXT_SCORE_MULTIPLIER:
            Show(sScoreMultiplierEnabled, DisplayText::TYPE_SIMPLE_TEXT);
            scoreMultiplierSwitch->SwitchOn(true);
            break;
        case STATE_SHOW_SCORE_MULTIPLIER:
            scoreMultiplierSwitch->SwitchOff();
            scoreMultiplierPoints = 0;
            // Capped at 7. Starting from at least 1, the result is at least 2, so the "- 2" index
            // below begins at 0: a raise from 1 to 2 uses text 0 and lamp 0.
            scoreMultiplier = static_cast<std::uint8_t>(std::min(scoreMultiplier + 1, MAX_SCORE_MULTIPLIER));
            Show(sScoreMultipliers[static_cast<std::size_t>(scoreMultiplier - 2)],
                 DisplayText::TYPE_SIMPLE_TEXT);
            scoreMultiplierSwitches->SwitchOn(scoreMultiplier - 2, true);
            ruleCounters.Feature("score_multiplier:" + std::to_string(scoreMultiplier));
            break;
        default:
            break;
    }
}

// Changes only what is displayed, never the counters, because it runs 59 times per shot. b is the
// on or off phase taken from blinkSequance.
void Game::CutSceneBlink(bool b) {
    switch (state) {
        case STATE_SHOW_RPM:
            // The gauge flips between the new and the previous reading.
            tachometer->SetRPM(rpm + (b ? 1 : 0) - 1, false, false);
            break;
        case STATE_SHOW_SPEED:
            speedometer->SetSpeed(speed, false, false);
            break;
        case STATE_SHOW_NEXT_GEAR:
            gears->Glow(gear, b);
            break;
        case STATE_SHOW_GEARBOX:
            // CutSceneStart has already raised gear, so the lamp shifted from is one lower: after
            // going from 0 to 1 it is lamp 0.
            gearbox->Glow(gear - 1, b);
            break;
        case STATE_SHOW_DRIFT:
        case STATE_SHOW_START_DRIFT:
            driftSwitch->Glow(b);
            break;
        case STATE_SHOW_NITROS:
            nitrosSwitches->Glow(b);
            nitrosLights->Glow(b);
            break;
        case STATE_SHOW_KORVANE:
            // The needle jumps between the real speed and zero; CutSceneClose puts the real
            // reading back.
            speedometer->SetSpeed(b ? speed : 0, false, false);
            break;
        case STATE_SHOW_EXTRA_BALL_0:
            chickExtraBall0Switch->Glow(b);
            break;
        case STATE_SHOW_EXTRA_BALL_1:
            chickExtraBall1Switch->Glow(b);
            break;
        case STATE_SHOW_EXTRA_BALL:
            extraBallSwitch->Glow(b);
            break;
        case STATE_SHOW_NEXT_SCORE_MULTIPLIER:
            scoreMultiplierSwitch->Glow(b);
            break;
        case STATE_SHOW_SCORE_MULTIPLIER:
            scoreMultiplierSwitches->Glow(scoreMultiplier - 2, b);
            break;
        default:
            break;
    }
}

// Runs once per shot, at tick 60. Points for nitros and korvane are added here rather than at the
// start, so they arrive when the animation ends.
void Game::CutSceneClose() {
    switch (state) {
        case STATE_SHOW_START_DRIFT:
            driftSwitch->SwitchOff();
            break;
        case STATE_SHOW_NITROS:
            AddScore(SCORE_NITROS);
            break;
        case STATE_SHOW_KORVANE:
            // The last blink may have left the gauge at zero.
            speedometer->SetSpeed(speed, false, false);
            AddScore(SCORE_KORVANE);
            break;
        default:
            break;
    }
}

// Shared look of the three modes: black ambient leaves the tinted sun to set the mood, green for
// drift, blue for nitros and red for korvane. Ball and hands turn white and the mode elements
// glow. Both alpha values are kept. ResetTable brings back the white sun and the normal ambient.
void Game::SpecialModeLighting(float r, float g, float b) {
    colorWave = 0.0f;
    sunColor = engine::Color(r, g, b, sunColor.a);
    sun->color = sunColor;
    ambient = engine::Color(0.0f, 0.0f, 0.0f, ambient.a);
    engine::RenderSettings::SetAmbientLight(ambient);
    ball->SetGlowColor(1.0f, 1.0f, 1.0f);
    ball->SetAlbedoColor(1.0f, 1.0f, 1.0f);
    Hand::SetGlowColor(1.0f, 1.0f, 1.0f);
    ResetGlowXMode();
}
