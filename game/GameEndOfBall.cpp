// The end of a ball: the ball-saved lamp animation, the bonus tally of a lost ball, the next ball or
// the game over, taps on the score display and the icons of the balls left.

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/BallIcon.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/ScoreCounter.h"
#include "table/Ball.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "text/LocalizedText.h"

namespace {
constexpr float TALLY_STEP = 2.0f;               // s between bonus tally steps
constexpr float BALL_SAVED_TICK = 0.033333335f;  // s per step of the ball-saved animation
// Together with BALL_SAVED_TICK this makes a blink of about two seconds: 60 steps of 1/30 s.
constexpr int BALL_SAVED_STEPS = 60;
}  // namespace

// Runs one tally step per timer expiry, and none while the camera is still moving. The counters
// are read anew on each pass and cleared only in the step that scores them, so the figure shown in
// one step is the figure scored in the next. A distance of 1234 shows as 12 in step 2 and adds
// 1234 points in step 3.
void Game::BallLostFrame() {
    if (!mainCamera->MoveEnded() || !animationTimer.Tick()) {
        return;
    }
    Display* display = Hud::instance->display;
    const int d = static_cast<int>(distanceTraveled);
    const int b = mushroomHits + bumperHits;
    const int r = rampHits;
    auto bonusSound = [this](int n) { return n > 0 ? bonusSpeaker : noBonusSpeaker; };
    constexpr std::uint8_t SIMPLE = DisplayText::TYPE_SIMPLE_TEXT;
    switch (animFrame) {
        case 0:
            display->AddText(sCrashed, SIMPLE, crashSpeaker, 1);
            StopNitros();
            StopKorvane();
            StopDrift();
            // From here on a tap can skip the tally; DisplayPressed and NextBallOrGameOver both
            // turn this off again.
            display->SetPickable(true);
            PlayMusic();
            break;
        case 1:
            display->AddText(sDistanceTraveled, SIMPLE, bonusDistanceSpeaker, 1);
            break;
        case 2:
            display->AddText(std::to_string(d / 100) + sSpace + sKm, SIMPLE, bonusSound(d), 1);
            break;
        case 3:
            AddScore(d, sBonus, bonusSound(d), 1);
            // Cleared as soon as it is scored, because a later tap adds up whatever the counters
            // still hold and would count it twice.
            distanceTraveled = 0.0f;
            break;
        case 4:
            display->AddText(sBumps, SIMPLE, bonusBumpsSpeaker, 1);
            break;
        case 5:
            display->AddText(sX + sSpace + std::to_string(b), SIMPLE, bonusSound(b), 1);
            break;
        case 6:
            AddScore(b * BONUS_BUMP, sBonus, bonusSound(b), 1);
            mushroomHits = bumperHits = 0;
            break;
        case 7:
            display->AddText(sRamps, SIMPLE, bonusRampsSpeaker, 1);
            break;
        case 8:
            display->AddText(sX + sSpace + std::to_string(r), SIMPLE, bonusSound(r), 1);
            break;
        case 9:
            AddScore(r * BONUS_RAMP, sBonus, bonusSound(r), 1);
            rampHits = 0;
            break;
        case 10:
            NextBallOrGameOver();
            // Steps past 10 so that another pass in this state cannot take a second ball.
            animFrame += 1;
            return;
        default:
            animFrame += 1;
            return;
    }
    animationTimer.SetTime(TALLY_STEP);
    animFrame += 1;
}

void Game::NextBallOrGameOver() {
    Display* display = Hud::instance->display;
    display->SetPickable(false);
    // The count drops before the icons are refreshed, so they show the balls left. Starting from 3
    // leaves 2 and play goes on; starting from 1 leaves 0 and the game is over.
    balls -= 1;
    ShowBallIcons();
    if (balls > 0) {
        display->AddText(sGo, DisplayText::TYPE_SUPER_TEXT, goSpeaker, 3);
        ResetBall();
        // Set before NextCutScene, whose flight back to the ball goes to the last follow
        // orientation.
        mainCamera->ResetFollowOrientation(parkingCamera->GetTransform().Position(), ball->startPosition);
        ignition = true;
        // The multiplier and the points towards it do not carry over to the next ball.
        scoreMultiplierPoints = 0;
        scoreMultiplier = 1;
        scoreMultiplierSwitches->SwitchOff();
        NextCutScene();
        return;
    }
    Hud::instance->backButtonPauseGame->GoOut();
    display->AddText(localizedText->Get("GAME_OVER"), DisplayText::TYPE_SUPER_TEXT, gameOverSpeaker, 1);
    // A finished game must not be offered for resuming.
    DeleteSave();
    state = STATE_GAME_OVER;
}

void Game::BallSavedFrame() {
    if (!mainCamera->MoveEnded() || !animationTimer.Tick()) {
        return;
    }
    Display* display = Hud::instance->display;
    if (animFrame == 0) {
        display->AddText(sBallSaved, DisplayText::TYPE_SUPER_TEXT, nullptr, 0);
        phewSpeaker->Play();
        animFrame += 1;
    } else if (animFrame < BALL_SAVED_STEPS) {
        // Reads entries 1 to 59, so the sequence must hold at least BALL_SAVED_STEPS entries.
        extraBallSwitch->Glow(blinkSequance[static_cast<std::size_t>(animFrame)]);
        animFrame += 1;
    } else {
        // The closing tick runs again when no shot was pending (NextCutScene clears the chain first,
        // the camera flies back on the tick after), but the message and the reset happen once.
        if (animFrame == BALL_SAVED_STEPS) {
            display->AddText(sExtraBallUsedContinue, DisplayText::TYPE_SIMPLE_TEXT, nullptr, 0);
            extraBallSwitch->SwitchOff();
            ResetBall();
            ignition = true;
            animFrame = BALL_SAVED_STEPS + 1;
        }
        NextCutScene();
    }
    animationTimer.SetTime(BALL_SAVED_TICK);
}

// Waits for the game-over text to finish, then opens the nickname dialog once, since the state
// change ends these calls.
void Game::GameOverFrame() {
    Hud* hud = Hud::instance;
    if (!hud->display->TextAnimationEnded()) {
        return;
    }
    hud->display->GoOut();
    LocalizedText& texts = *hud->localizedText;
    hud->inputBox->Show(texts.Get("SUBMIT_SCORE"), ScoreCounter::NumberWithSpaces(score), userNick,
                        texts.Get("ENTER_NICK"), texts.Get("OK"), texts.Get("CANCEL"));
    state = STATE_GET_NICK;
}

void Game::DisplayPressed(Display& display) {
    // One tap counts per time the display is made pickable, even when the tap turns out to have no
    // effect.
    display.SetPickable(false);
    if (state == STATE_COUNTDOWN) {
        animationTimer.SetTime(0.0f);
        // A countdown still at 0 to 3 jumps to 4; one already further on keeps its value. The zero
        // timer makes the jump take effect without waiting.
        if (countdown <= 3) {
            countdown = 4;
        }
        return;
    }
    // animFrame names the step due next. At 0 the opening step, which stops the running effects
    // and starts the music, has not run yet and must not be skipped; from 10 on nothing is left to
    // score.
    if (state != STATE_BALL_LOST || animFrame < 1 || animFrame > 9) {
        return;
    }
    display.HideAllTexts();
    const int d = static_cast<int>(distanceTraveled);
    const int b = mushroomHits + bumperHits;
    // Counters already scored are zero, so the sum holds only the rest. A tap after the distance
    // was scored, with 3 bumps and 1 ramp left, adds 3 * BONUS_BUMP + BONUS_RAMP.
    AddScore(b * BONUS_BUMP + d + rampHits * BONUS_RAMP, sBonus, nullptr, 0);
    distanceTraveled = 0.0f;
    mushroomHits = bumperHits = rampHits = 0;
    // The tally goes straight to the next ball or the game over, after one more step's wait.
    animFrame = 10;
    animationTimer.SetTime(TALLY_STEP);
}

void Game::ShowBallIcons() {
    Hud* hud = Hud::instance;
    for (int i = 0; i < balls && i < static_cast<int>(hud->ballIcons.size()); ++i) {
        hud->ballIcons[static_cast<std::size_t>(i)]->GoIn();
    }
    // With 2 balls, icons 0 and 1 come in and the others leave. Above 3 balls, icons beyond the
    // count are left as they are.
    if (balls <= 3) {
        for (std::size_t i = balls; i < hud->ballIcons.size(); ++i) {
            hud->RemoveVisibleComponent(hud->ballIcons[i]);
            hud->ballIcons[i]->GoOut();
        }
    }
}

void Game::HideBallIcons() {
    Hud* hud = Hud::instance;
    for (BallIcon* icon : hud->ballIcons) {
        hud->RemoveVisibleComponent(icon);
        icon->GoOut();
    }
}
