// The frame step and the physics step: the state machine, then every element's hooks in a fixed order.

#include <cmath>

#include "camera/MainCamera.h"
#include "camera/ScreenCamera.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/TextRenderer.h"
#include "table/Ball.h"
#include "table/Bumper.h"
#include "table/Hand.h"
#include "table/Mushroom.h"
#include "table/OneWayGate.h"
#include "table/Pusher.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"

// Advances the game by one rendered frame and, separately, by one physics step. Update takes the
// HUD's input, runs the handler that belongs to state and then steps the camera, some table
// elements, the HUD and the texts, which go on in every state. FixedUpdate steps flippers,
// kickers, plunger and ball, and only during STATE_PLAY. The two meet in state: a handler that
// changes it also decides whether the next physics step runs its hooks.
void Game::Update() {
    const float deltaTime = engine::Time::DeltaTime();

    fpsTime += deltaTime;
    // Counts the frames over at least one second of summed delta time. With frames of 0.016 s the
    // sum passes 1 on the 63rd (1.008), so fps becomes 63 and the 0.008 s left over is dropped.
    if (fpsTime >= 1.0f) {
        fps = static_cast<int>(engine::Time::FrameCount() - fpsLastStamp);
        fpsLastStamp = static_cast<int>(engine::Time::FrameCount());
        fpsTime = 0.0f;
    }

    CheckScreenSize();

    // Stored ahead of the switch so that a handler reading it gets this frame's answer, taken
    // after any new layout is in place.
    hudConsumedInput = Hud::instance->GetInput();

    // state is read once here, so when a handler changes it the new state's handler first runs in
    // the next frame.
    switch (state) {
        case STATE_MAIN_MENU:
            Demo();
            break;
        case STATE_PLAY:
            PlayFrame(deltaTime);
            break;
        case STATE_COUNTDOWN:
            CountdownFrame();
            break;
        case STATE_SHOW_RPM:
        case STATE_SHOW_SPEED:
        case STATE_SHOW_NEXT_GEAR:
        case STATE_SHOW_GEARBOX:
        case STATE_SHOW_DRIFT:
        case STATE_SHOW_START_DRIFT:
        case STATE_SHOW_NITROS:
        case STATE_SHOW_KORVANE:
        case STATE_SHOW_EXTRA_BALL_0:
        case STATE_SHOW_EXTRA_BALL_1:
        case STATE_SHOW_EXTRA_BALL:
        case STATE_SHOW_NEXT_SCORE_MULTIPLIER:
        case STATE_SHOW_SCORE_MULTIPLIER:
            CutSceneFrame();
            break;
        case STATE_BALL_LOST:
            BallLostFrame();
            break;
        case STATE_BALL_SAVED:
            BallSavedFrame();
            break;
        case STATE_CUTSCENE_END:
            CutSceneEndFrame();
            break;
        case STATE_GAME_OVER:
            GameOverFrame();
            break;
        case STATE_RESUME_GAME:
            ResumeGameFrame();
            break;
        case STATE_HIGHSCORES:
        case STATE_SUBMIT_SCORE:
        case STATE_SUBMIT_SCORE_RESPONSE:
        case STATE_FETCH_HIGHSCORES:
        case STATE_FETCH_HIGHSCORES_RESPONSE:
        case STATE_GET_NICK:
            HighscoresFrame();
            break;
        case STATE_WARM_UP:
            WarmUpFrame();
            break;
        default:  // PAUSED, START_TUTORIAL, TUTORIAL, INSERT_COIN and unknown values: no state work
            break;
    }

    mainCamera->ManagedUpdate();
    for (Mushroom* mushroom : mushrooms) {
        mushroom->ManagedUpdate();
    }
    oneWayGate->ManagedUpdate();
    extraBallHitSwitch->ManagedUpdate();
    nitrosSwitches->ManagedUpdate();
    Hud::instance->ManagedUpdate();
    TextRenderer::instance->ManagedUpdate();
}

void Game::FixedUpdate() {
    if (state != STATE_PLAY) {
        return;
    }
    leftBumper->ManagedFixedUpdate();
    rightBumper->ManagedFixedUpdate();
    leftHand->ManagedFixedUpdate();
    rightHand->ManagedFixedUpdate();
    upperLeftHand->ManagedFixedUpdate();
    upperRightHand->ManagedFixedUpdate();
    rpmHand->ManagedFixedUpdate();
    pusher->ManagedFixedUpdate();
    // The ball goes last, when flippers, kickers and plunger have already had their hook for this
    // step.
    ball->ManagedFixedUpdate();
}

void Game::CheckScreenSize() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // Both sides come from whole pixel counts by the same conversion, so the exact comparison
    // works. Storing the new size below makes the layout run once per change.
    if (width == nativeScreenWidth && height == nativeScreenHeight) {
        return;
    }
    nativeScreenWidth = width;
    nativeScreenHeight = height;
    SetResolution(graphicsResolution);
    Hud::instance->DoLayout();
    screenCamera->DoLayout();
}
