/*
 * Moves the table camera through a state machine that ManagedUpdate steps once per frame. Calls
 * such as MoveTo and StartTutorial record start and end poses and set the state; later updates
 * carry the motion out. A move that ends enters nextState, and that state's case runs in the next
 * update, which is how a flight hands over to the animator or the timeline player. Poses are held
 * as a position and a look-at point, except the loaded pose, which keeps a rotation. SaveRecord
 * walks one field order for saving, checking and loading.
 */
#include "camera/MainCamera.h"

#include <algorithm>
#include <cmath>

#include "camera/ScreenCamera.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/MeshData.h"
#include "game/Game.h"
#include "persistence/SaveArchive.h"
#include "persistence/ValueReader.h"
#include "persistence/ValueWriter.h"
#include "table/Ball.h"

namespace {
constexpr float SEQUENCE_FLIGHT_TIME = 1.0f;  // s to the opening view of a sequence and back
constexpr float LOOK_AHEAD = 10.0f;           // scene units to the look-at point of a pose
// At 60 frames per second each frame closes 4/60, about 6.7 %, of the remaining gap, so the change
// is quick at first and slows as it nears the goal.
constexpr float FIELD_OF_VIEW_RATE = 4.0f;    // share of the field-of-view change made per second
// Opening views of the two sequences, in the parent's frame, looking straight down.
const engine::Vector3 INSERT_COIN_VIEW(0.0f, 3.950001f, -5.01f);
const engine::Vector3 TUTORIAL_VIEW(0.0f, 3.950001f, -3.14397f);
const engine::Vector3 STRAIGHT_DOWN(0.0f, -10.0f, 0.0f);
const engine::Vector3 WORLD_UP(0.0f, 1.0f, 0.0f);
const char* const ANIM_SPEED = "animSpeed";

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float f) {
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}
}  // namespace

// The names are indexed by value, so their order must match the STATE_ constants: 2 gives
// STATE_MOVE_TO, while 9 lies past the end and gives an empty string.
const char* MainCamera::StateName(std::uint8_t value) {
    static const char* const names[] = {"STATE_IDLE",
                                        "STATE_FOLLOW_BALL",
                                        "STATE_MOVE_TO",
                                        "STATE_MOVE_ENDED",
                                        "STATE_RETURN_ANIMATION",
                                        "STATE_START_TUTORIAL",
                                        "STATE_RESUME_ANIMATOR",
                                        "STATE_MOVE_SAVED_POSITION",
                                        "STATE_START_INSERT_COIN"};
    return value < std::size(names) ? names[value] : "";
}

void MainCamera::Awake() {
    cam = GetObject().GetComponentOptional<engine::Camera>();
    camAnimator = GetObject().GetComponentOptional<engine::Animator>();
    director = GetObject().GetComponentOptional<engine::TimelinePlayer>();
    if (cam != nullptr) {
        // Taken before any easing changes the camera's value, as this is what the view returns to
        // after a follow.
        ownFieldOfView = cam->fieldOfView;
    }
    if (director != nullptr) {
        director->enabled = false;
    }
}

void MainCamera::OnDestroy() {
    if (renderTexture) {
        renderTexture->Release();
    }
}

void MainCamera::ManagedUpdate() {
    const float deltaTime = engine::Time::DeltaTime();
    Measure();
    if (state != STATE_FOLLOW_BALL) {
        following = false;
    }
    EaseFieldOfView(deltaTime);
    switch (state) {
        case STATE_FOLLOW_BALL:
            FollowStep(deltaTime);
            break;
        case STATE_MOVE_TO:
            MoveStep(deltaTime);
            break;
        case STATE_RETURN_ANIMATION:
            StartAnimator();
            state = STATE_IDLE;
            break;
        case STATE_START_TUTORIAL:
        case STATE_START_INSERT_COIN:
            StartAnimator();
            if (director != nullptr) {
                director->Play();
            }
            state = STATE_IDLE;
            break;
        case STATE_RESUME_ANIMATOR:
            state = STATE_IDLE;
            break;
        case STATE_MOVE_SAVED_POSITION:
            MoveToSavedPositionStep(deltaTime);
            break;
        default:  // IDLE, MOVE_ENDED: the animator or the timeline may move the camera
            break;
    }
    const Game* game = Game::instance;
    // Tested after the state step, so it judges the pose just set. Viewport x and y run from 0 to
    // 1 across the picture, so a ball at x = 1.02 counts as out of view, as does one nearer than
    // the near plane.
    if (cam != nullptr && game != nullptr && game->state == Game::STATE_PLAY && game->ball != nullptr) {
        const engine::Vector3 view = cam->WorldToViewportPoint(game->ball->GetTransform().Position());
        if (view.x < 0.0f || view.x > 1.0f || view.y < 0.0f || view.y > 1.0f || view.z < cam->nearClipPlane ||
            view.z > cam->farClipPlane) {
            ++ballOutOfViewFrames;
        }
    }
}

void MainCamera::Measure() {
    // Counted here, at the start of the frame, so moves made by the animator and the timeline after
    // the previous frame's hooks count as well.
    const engine::Vector3 position = GetTransform().Position();
    // The first call has no earlier position; counting it would add the distance from the world
    // origin.
    if (measured) {
        travel += static_cast<double>(glm::length(position - lastPosition));
    }
    lastPosition = position;
    measured = true;
}

void MainCamera::EaseFieldOfView(float deltaTime) {
    if (cam == nullptr || followFieldOfView <= 0.0f) {
        return;
    }
    const float wanted = state == STATE_FOLLOW_BALL ? followFieldOfView : ownFieldOfView;
    // The clamp keeps a long frame from overshooting: at 0.5 s the factor would be 2, but it is
    // held at 1 and lands on the wanted angle.
    cam->fieldOfView += (wanted - cam->fieldOfView) * std::clamp(FIELD_OF_VIEW_RATE * deltaTime, 0.0f, 1.0f);
}

void MainCamera::MoveStep(float deltaTime) {
    moveTime += deltaTime;
    // With a 1 s move and 0.4 s frames, moveTime runs 0.4, 0.8, 1.2; the last is cut to 1, so the
    // final step lands exactly on the end pose while the state already holds nextState.
    if (moveTime > moveEndTime) {
        moveTime = moveEndTime;
        state = nextState;
    }
    const float f = moveEndTime > 0.0f ? moveTime / moveEndTime : 1.0f;
    // Position first, because LookAt measures its direction from where the camera now stands.
    GetTransform().SetPosition(Lerp(startPosition, endPosition, f));
    LookAt(Lerp(startTarget, endTarget, f));
}

void MainCamera::MoveToSavedPositionStep(float deltaTime) {
    retSaveTime += deltaTime;
    if (retSaveTime > 1.0f) {
        retSaveTime = 1.0f;
        state = savedState;
    }
    engine::Transform& transform = GetTransform();
    // The blend starts from the current position, not the one the glide began at, so the growing
    // factor compounds: with 0.25 s frames the distance left is 0.75, then 0.375, then about 0.094
    // of the whole, and 0 once the factor reaches 1.
    transform.SetPosition(Lerp(transform.Position(), savedPosition, retSaveTime));
    // Component-wise lerp, normalised, on the same hemisphere as the current rotation.
    const engine::Quaternion current = transform.Rotation();
    engine::Quaternion to = savedRotation;
    // A quaternion and its negative are the same rotation; without the flip the blend could take
    // the long way round or shrink to near zero length, which cannot be normalised.
    if (glm::dot(current, to) < 0.0f) {
        to = -to;
    }
    const float f = std::clamp(retSaveTime, 0.0f, 1.0f);
    transform.SetRotation(glm::normalize(current * (1.0f - f) + to * f));
}

void MainCamera::FollowBall() {
    prevTargetPosition = LookAtPoint();
    state = STATE_FOLLOW_BALL;
}

void MainCamera::MoveTo(const engine::Vector3& position, const engine::Vector3& target, float seconds,
                        std::uint8_t stateAfter) {
    MoveTo(GetTransform().Position(), LookAtPoint(), position, target, seconds, stateAfter);
}

void MainCamera::MoveTo(const engine::Vector3& fromPosition, const engine::Vector3& fromTarget,
                        const engine::Vector3& position, const engine::Vector3& target, float seconds,
                        std::uint8_t stateAfter) {
    startPosition = fromPosition;
    startTarget = fromTarget;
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

void MainCamera::StartAnimator() {
    if (camAnimator != nullptr) {
        camAnimator->enabled = true;
    }
}

void MainCamera::StopAnimator() {
    if (camAnimator != nullptr) {
        camAnimator->enabled = false;
    }
    animatorPosition = GetTransform().Position();
    animatorTarget = LookAtPoint();
}

// Expects StopAnimator to have run: it stored the pose flown to and switched the animator off, and
// the state entered at the end of the move switches it on again.
void MainCamera::ReturnToAnimation() {
    MoveTo(animatorPosition, animatorTarget, SEQUENCE_FLIGHT_TIME, STATE_RETURN_ANIMATION);
}

void MainCamera::StartSequence(const std::shared_ptr<const engine::Timeline>& timeline,
                               engine::WrapMode wrapMode, const engine::Vector3& localView,
                               std::uint8_t stateAfter) {
    if (camAnimator != nullptr) {
        // The speed goes to 0 as well because the start states switch the animator on again once
        // the opening view is reached; at normal speed the attract flight would then run alongside
        // the timeline.
        camAnimator->SetFloat(ANIM_SPEED, 0.0f);
        camAnimator->enabled = false;
    }
    if (director != nullptr) {
        director->SetAsset(timeline);
        director->extrapolationMode = wrapMode;
        director->SetTime(0.0);
        director->enabled = true;
    }
    animatorPosition = GetTransform().Position();
    animatorTarget = LookAtPoint();
    const engine::Object* parent = GetObject().Parent();
    engine::Vector3 view = localView;
    engine::Vector3 down = STRAIGHT_DOWN;
    // The point takes the parent's full transform, but the direction must not pick up the parent's
    // position. Without a parent both are already world values.
    if (parent != nullptr) {
        view = parent->GetTransform().TransformPoint(localView);
        down = parent->GetTransform().TransformDirection(STRAIGHT_DOWN);
    }
    MoveTo(view, view + down, SEQUENCE_FLIGHT_TIME, stateAfter);
}

void MainCamera::EndSequence() {
    if (camAnimator != nullptr) {
        camAnimator->enabled = false;
        // Restored while the animator is off, so whatever enables it next, such as the flight back
        // after the tutorial, finds it at normal speed.
        camAnimator->SetFloat(ANIM_SPEED, 1.0f);
    }
    if (director != nullptr) {
        director->Stop();
        director->enabled = false;
    }
}

void MainCamera::StartInsertCoin() {
    StartSequence(insertCoinTimeline, engine::WrapMode::HOLD, INSERT_COIN_VIEW, STATE_START_INSERT_COIN);
}

void MainCamera::CoinInserted() {
    engine::Log::Info("Coin Inserted");
    EndSequence();
    Game::instance->StartNewGame();
}

void MainCamera::StartTutorial() {
    StartSequence(tutorialTimeline, engine::WrapMode::LOOP, TUTORIAL_VIEW, STATE_START_TUTORIAL);
}

void MainCamera::StopTutorial() {
    EndSequence();
    MoveTo(animatorPosition, animatorTarget, SEQUENCE_FLIGHT_TIME, STATE_RETURN_ANIMATION);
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

void MainCamera::SaveRecord(SaveArchive& a) {
    // Saved while still gliding back from an earlier load: the record holds where the glide ends, so
    // that the next load has a state to return to.
    const bool gliding = state == STATE_MOVE_SAVED_POSITION;
    std::uint8_t recordState = gliding ? savedState : state;
    // The order of these calls is the record's layout. All passes walk the same calls, so adding
    // or moving a field changes how records already saved are read.
    a.Value(recordState, STATE_IDLE, STATE_START_INSERT_COIN, "camera state");
    if (recordState == STATE_MOVE_SAVED_POSITION) {
        a.Refuse("camera state out of range (7)");  // a glide that would never end
    }
    a.Value(nextState);
    engine::Vector3 position = gliding ? savedPosition : GetTransform().Position();
    a.Value(position);
    engine::Quaternion rotation = gliding ? savedRotation : GetTransform().Rotation();
    a.Rotation(rotation);
    a.Value(followPosition);
    a.Value(followTarget);
    a.Value(prevTargetPosition);
    a.Value(moveTime);
    a.Value(moveEndTime);
    a.Value(startPosition);
    a.Value(endPosition);
    a.Value(startTarget);
    a.Value(endTarget);
    if (a.Loading()) {
        // The loaded state waits in savedState while the glide runs. The move fields are already
        // restored, so a move saved halfway goes on from the moveTime it had.
        savedState = recordState;
        savedPosition = position;
        savedRotation = rotation;
        retSaveTime = 0.0f;
        state = STATE_MOVE_SAVED_POSITION;
    }
}

void MainCamera::Save(ValueWriter& writer) {
    SaveArchive archive(writer);
    SaveRecord(archive);
}

bool MainCamera::Load(ValueReader& reader) {
    // The check runs on a copy, so reader still stands at the start of the record for the loading
    // pass. On failure the copy is assigned back, which hands its failed state to the caller.
    ValueReader check = reader;
    SaveArchive checking(check, SaveArchive::Mode::CHECK);
    SaveRecord(checking);
    if (check.Failed()) {
        reader = check;
        return false;
    }
    SaveArchive loading(reader, SaveArchive::Mode::LOAD);
    SaveRecord(loading);
    return true;
}

engine::Vector3 MainCamera::LookAtPoint() const {
    return GetTransform().TransformPoint(engine::Vector3(0.0f, 0.0f, LOOK_AHEAD));
}

void MainCamera::LookAt(const engine::Vector3& target) {
    const engine::Vector3 forward = target - GetTransform().Position();
    const float length = glm::length(forward);
    // A target at the camera's own position gives no direction, so the rotation is left as it is.
    if (length < 1e-6f) {
        return;
    }
    // World up, unless the view runs (nearly) along it: then the camera keeps its own up, so a view
    // turning to straight down does not spin the picture in its last frame.
    const bool alongUp = glm::length(glm::cross(forward / length, WORLD_UP)) < 1e-3f;
    // The limit of 1e-3 is on the sine of the angle to the vertical, about 0.06 degrees; looking
    // straight down gives 0 and so uses the camera's own up.
    GetTransform().SetRotation(
        engine::Rotation::LookRotation(forward, alongUp ? GetTransform().Up() : WORLD_UP));
}
