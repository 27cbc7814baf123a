// The timed sequences of this controller: warm-up, countdown, the return from cut scenes and the wait
// for the camera after resuming a saved game.

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "game/Game.h"
#include "hud/Display.h"
#include "hud/DisplayText.h"
#include "hud/Hud.h"

namespace {
// Runs the states around play one frame at a time: each method returns early until its timer or
// camera move is done, then takes one step and may change state. WarmUpFrame and CountdownFrame
// share animationTimer, with animFrame and countdown naming the next step, while the other two
// wait on mainCamera.
constexpr float WARM_UP_MENU_DELAY = 1.5f;  // s from the menu music to the main menu
constexpr float COUNTDOWN_STEP = 2.0f;      // s between countdown calls
}  // namespace

void Game::WarmUpFrame() {
    Demo();
    animationTimer.Tick();
    if (!animationTimer.TimeReached()) {
        return;
    }
    // Start leaves animFrame at 0 with 0.5 s on the timer, so the music comes first and the menu
    // about 1.5 s after it.
    if (animFrame == 0) {
        Hud::instance->menuMusicSpeaker->Play();
        animationTimer.SetTime(WARM_UP_MENU_DELAY);
        animFrame = 1;
    } else {
        ShowMainMenuScreen(true);
        Hud::instance->engineSpeaker->Play();
        state = STATE_MAIN_MENU;
    }
}

// From countdown 0, get ready is followed by 3, 2, 1 and go at 2 s intervals, so go comes about 8
// s after the first call.
void Game::CountdownFrame() {
    if (!animationTimer.Tick()) {
        return;
    }
    Display* display = Hud::instance->display;
    switch (countdown) {
        case 0:
            display->AddText(sGetReady, DisplayText::TYPE_SIMPLE_TEXT, getReadySpeaker, 1);
            break;
        case 1:
            display->AddText(s3, DisplayText::TYPE_SUPER_TEXT, countdownThreeSpeaker, 1);
            break;
        case 2:
            display->AddText(s2, DisplayText::TYPE_SUPER_TEXT, countdownTwoSpeaker, 1);
            break;
        case 3:
            display->AddText(s1, DisplayText::TYPE_SUPER_TEXT, countdownOneSpeaker, 1);
            break;
        case 4:
            display->AddText(sGo, DisplayText::TYPE_SUPER_TEXT, goSpeaker, 3);
            display->SetPickable(false);
            state = stateBeforePause;
            if (state == STATE_PLAY) {
                ResumeAllPausables();
                PlayMusic();
            }
            break;
        default:
            break;
    }
    // Also runs after go, leaving countdown at 5, which the default case ignores.
    animationTimer.SetTime(COUNTDOWN_STEP);
    countdown += 1;
}

void Game::CutSceneEndFrame() {
    if (!mainCamera->MoveEnded()) {
        return;
    }
    mainCamera->FollowBall();
    ResumeAllPausables();
    state = STATE_PLAY;
    PlayMusic();
}

void Game::ResumeGameFrame() {
    if (!mainCamera->ReturnedToSavedPosition()) {
        return;
    }
    ContinueFromPause();
}
