#include "camera/MainCamera.h"

#include <algorithm>

#include "camera/ScreenCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "game/Game.h"

namespace {
constexpr float RETURN_TO_ANIMATION_TIME = 1.0f;                  // s
constexpr float INSERT_COIN_TIME = 1.5f;                          // s
const engine::Vector3 TUTORIAL_VIEW(0.0f, 3.950001f, -3.14397f);  // in the parent's frame, scene units
}  // namespace

void MainCamera::ManagedUpdate() {
    switch (state) {
        case STATE_MOVE_TO: {
            moveTime += engine::Time::DeltaTime();
            if (moveTime > moveEndTime) {
                moveTime = moveEndTime;
                state = nextState;
            }
            const float f = moveEndTime > 0.0f ? std::clamp(moveTime / moveEndTime, 0.0f, 1.0f) : 1.0f;
            GetTransform().SetPosition(startPosition + (endPosition - startPosition) * f);
            LookAt(startTarget + (endTarget - startTarget) * f);
            break;
        }
        case STATE_START_INSERT_COIN:
            // The start-of-game flight: the game starts when it has played.
            moveTime += engine::Time::DeltaTime();
            if (moveTime >= INSERT_COIN_TIME) {
                state = STATE_IDLE;
                CoinInserted();
            }
            break;
        case STATE_RETURN_ANIMATION:
        case STATE_START_TUTORIAL:
        case STATE_RESUME_ANIMATOR:
            state = STATE_IDLE;
            break;
        case STATE_MOVE_SAVED_POSITION:
            GetTransform().SetPosition(savedPosition);
            GetTransform().SetRotation(savedRotation);
            state = savedState;
            break;
        default:  // IDLE, MOVE_ENDED, FOLLOW_BALL
            break;
    }
}

void MainCamera::StartInsertCoin() {
    moveTime = 0.0f;
    state = STATE_START_INSERT_COIN;
}

void MainCamera::CoinInserted() {
    Game::instance->StartNewGame();
}

void MainCamera::FollowBall() {
    prevTargetPosition = LookAtPoint();
    state = STATE_FOLLOW_BALL;
}

void MainCamera::MoveTo(const engine::Vector3& position, const engine::Vector3& target, float seconds,
                        std::uint8_t stateAfter) {
    startPosition = GetTransform().Position();
    startTarget = LookAtPoint();
    endPosition = position;
    endTarget = target;
    moveEndTime = seconds;
    moveTime = 0.0f;
    nextState = stateAfter;
    state = STATE_MOVE_TO;
}

void MainCamera::MoveToLastFollowOrientation(float seconds) {
    MoveTo(followPosition, followTarget, seconds, STATE_MOVE_ENDED);
}

void MainCamera::ResetFollowOrientation(const engine::Vector3& position, const engine::Vector3& target) {
    followPosition = position;
    followTarget = target;
}

void MainCamera::StopAnimator() {
    animatorPosition = GetTransform().Position();
    animatorTarget = LookAtPoint();
}

void MainCamera::ReturnToAnimation() {
    MoveTo(animatorPosition, animatorTarget, RETURN_TO_ANIMATION_TIME, STATE_RETURN_ANIMATION);
}

void MainCamera::StartTutorial() {
    animatorPosition = GetTransform().Position();
    animatorTarget = LookAtPoint();
    // The tutorial's opening view: above the table, looking straight down in the parent's frame.
    const engine::Transform& parent = GetObject().Parent()->GetTransform();
    const engine::Vector3 position = parent.TransformPoint(TUTORIAL_VIEW);
    const engine::Vector3 target = position + parent.TransformDirection(engine::Vector3(0.0f, -10.0f, 0.0f));
    MoveTo(position, target, RETURN_TO_ANIMATION_TIME, STATE_START_TUTORIAL);
}

void MainCamera::StopTutorial() {
    MoveTo(animatorPosition, animatorTarget, RETURN_TO_ANIMATION_TIME, STATE_RETURN_ANIMATION);
}

void MainCamera::Awake() {
    cam = GetObject().GetComponent<engine::Camera>();
}

void MainCamera::OnDestroy() {
    if (renderTexture) {
        renderTexture->Release();
    }
}

void MainCamera::SetResolution(int width, int height) {
    if (renderTexture) {
        renderTexture->Release();
    }
    const int samples = engine::QualitySettings::AntiAliasing(engine::QualitySettings::Current());
    renderWidth = width;
    renderHeight = height;
    renderTexture = std::make_shared<engine::RenderTexture>(width, height, 16, samples > 0 ? samples : 1);
    if (cam != nullptr) {
        cam->SetTargetTexture(renderTexture);
    }
    // The screen camera must never show a released target, so the new one goes to it at once.
    if (Game::instance != nullptr && Game::instance->screenCamera != nullptr) {
        Game::instance->screenCamera->SetQuadTexture(renderTexture);
    }
}

engine::Vector3 MainCamera::LookAtPoint() const {
    return GetTransform().TransformPoint(engine::Vector3(0.0f, 0.0f, 10.0f));
}

void MainCamera::LookAt(const engine::Vector3& target) {
    const engine::Vector3 forward = target - GetTransform().Position();
    if (forward.x != 0.0f || forward.y != 0.0f || forward.z != 0.0f) {
        GetTransform().SetRotation(engine::Rotation::LookRotation(forward));
    }
}
