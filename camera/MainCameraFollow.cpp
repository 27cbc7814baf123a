// The follow step. The camera chases a point derived from the ball's place on the table and aims at
// the ball, both by exponential smoothing. Three corrections sit on top of that chase, each idle
// unless it is needed: the aim speeds up, and at the edge of a safe frame is pulled, so the ball never
// leaves the picture (a fast ball down an outer lane outruns the smoothed aim); a ball put somewhere
// else at once (served again after a false start) gets a cut instead of a long swing; and while the
// ball is near the lower flippers the camera looks a little up the table and backs away along its view
// until both flippers fit.

#include <algorithm>
#include <cmath>

#include "camera/MainCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "table/Ball.h"
#include "table/Hand.h"

namespace {

// Viewport shares kept clear between the ball's centre and the picture's edges; the top keeps the ball
// below the score display that runs across the top of the screen.
constexpr float BALL_MARGIN = 0.12f;
constexpr float BALL_MARGIN_TOP = 0.3f;
constexpr float FLIPPER_MARGIN = 0.02f;  // the same for the flippers' corners
constexpr float SOFT_ZONE = 0.5f;        // share of the safe half-frame beyond which the aim speeds up
constexpr float AIM_RAISE = 8.0f;        // aim rate factor added at the safe frame's edge
// A ball that moved farther than this in one frame was put there: nothing on the table throws it
// faster (its speed cap is 18 units/s).
constexpr float JUMP_SPEED = 40.0f;     // units/s
constexpr float MIN_JUMP = 1.0f;        // units
constexpr float FLIPPERS_NEAR = 2.5f;   // units up the table from the flippers' top: framed in full
constexpr float FLIPPERS_FAR = 4.5f;    // ... and where their framing has faded out
constexpr float PULL_BACK_RATE = 4.0f;  // share of the remaining pull-back closed per second
constexpr float MAX_PULL_BACK = 8.0f;   // units
constexpr float AIM_LEAD = 2.5f;  // units up the table from the ball, looked at with the flippers framed
constexpr int SEARCH_STEPS = 14;  // halvings of the searched interval

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float f) {
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

bool Inside(const engine::Vector3& view, float margin, float topMargin, float nearPlane) {
    return view.z > nearPlane && view.x >= margin && view.x <= 1.0f - margin && view.y >= margin &&
           view.y <= 1.0f - topMargin;
}

}  // namespace

void MainCamera::FollowStep(float deltaTime) {
    const Game& game = *Game::instance;
    const engine::Transform& table = game.table->GetTransform();
    const engine::Vector3 ballPosition = game.ball->GetTransform().Position();
    const engine::Vector3 b = table.InverseTransformPoint(ballPosition);
    const engine::Bounds& bounds = game.tableBounds;
    const engine::Vector3 boundsMin = bounds.center - bounds.extents;
    const engine::Vector3 size = bounds.extents * 2.0f;

    const float t = size.z > 0.0f ? std::clamp((b.z - boundsMin.z) / size.z, 0.0f, 1.0f) : 0.0f;
    const float u = 1.0f - t;
    const engine::Vector3 chase(0.0f, b.y + 2.0f - 0.5f * u,
                                std::max(b.z - (2.0f + 1.5f * u), boundsMin.z + 0.5f));
    engine::Vector3 p = table.TransformPoint(chase);
    float kp = (2.0f + 2.5f * u) * deltaTime;
    float kt = (3.0f + 1.5f * u) * deltaTime;
    if (game.sensorCamera != nullptr) {
        p = game.sensorCamera->GetTransform().Position();
        kp *= game.sensorCameraLerpSpeedMultiplier;
        kt *= game.sensorCameraLerpSpeedMultiplier;
    }

    if (!following) {
        following = true;
        lastBallPosition = ballPosition;
        framingOffset = engine::Vector3(0.0f);
        aimLead = 0.0f;
    }
    const bool cut =
        glm::length(ballPosition - lastBallPosition) > std::max(MIN_JUMP, JUMP_SPEED * deltaTime);
    lastBallPosition = ballPosition;
    if (cut) {
        kp = 1.0f;
        kt = 1.0f;
    } else {
        kt = RaisedAimRate(ballPosition, kt);
    }

    // The chase runs on the path's own position and aim; the flipper framing is laid over them: the
    // camera backs away along its view and looks a little up the table, so the flippers sit low in
    // the picture with the playfield above them rather than the cabinet's front below.
    const engine::Vector3 pathPosition = Lerp(GetTransform().Position() - framingOffset, p, kp);
    const engine::Vector3 aim = Lerp(prevTargetPosition, ballPosition, kt);
    const float weight = game.canMoveHands ? FlipperWeight(ballPosition) : 0.0f;
    const float framing = std::clamp(PULL_BACK_RATE * deltaTime, 0.0f, 1.0f);
    // A cut lands on the path itself; the framing then grows from there like any other.
    aimLead = cut ? 0.0f : aimLead + (weight * AIM_LEAD - aimLead) * framing;
    const engine::Vector3 lead = table.TransformDirection(engine::Vector3(0.0f, 0.0f, aimLead));
    followTarget = aim + lead;
    engine::Vector3 offset(0.0f);
    if (!cut && glm::length(pathPosition - followTarget) > 1e-6f) {
        const float wanted =
            weight > 0.0f ? weight * FlipperPullBack(pathPosition, followTarget, ballPosition) : 0.0f;
        const float had = glm::length(framingOffset);
        offset = PullBackDirection(pathPosition, followTarget) * (had + (wanted - had) * framing);
    }
    framingOffset = offset;
    followPosition = pathPosition + offset;
    GetTransform().SetPosition(followPosition);
    followTarget = KeepBallInView(followTarget, ballPosition);
    LookAt(followTarget);
    prevTargetPosition = followTarget - lead;
}

float MainCamera::RaisedAimRate(const engine::Vector3& ballPosition, float rate) const {
    if (cam == nullptr) {
        return rate;
    }
    const engine::Vector3 view = cam->WorldToViewportPoint(ballPosition);
    float edge = 1.0f;  // behind the camera: as far out as it gets
    if (view.z > 0.0f) {
        // 0 in the middle of the safe frame, 1 on its edge.
        const float middleY = 0.5f * (BALL_MARGIN + 1.0f - BALL_MARGIN_TOP);
        const float halfY = 0.5f * (1.0f - BALL_MARGIN_TOP - BALL_MARGIN);
        edge = std::max(std::fabs(view.x - 0.5f) / (0.5f - BALL_MARGIN), std::fabs(view.y - middleY) / halfY);
    }
    const float raise = std::clamp((edge - SOFT_ZONE) / (1.0f - SOFT_ZONE), 0.0f, 1.0f);
    return rate * (1.0f + AIM_RAISE * raise * raise);
}

engine::Vector3 MainCamera::KeepBallInView(const engine::Vector3& target,
                                           const engine::Vector3& ballPosition) {
    if (cam == nullptr) {
        return target;
    }
    const auto seen = [&](float share) {
        LookAt(Lerp(target, ballPosition, share));
        return Inside(cam->WorldToViewportPoint(ballPosition), BALL_MARGIN, BALL_MARGIN_TOP,
                      cam->nearClipPlane);
    };
    if (seen(0.0f)) {
        return target;
    }
    // Looking straight at the ball puts it in the middle; find the least turn that frames it.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < SEARCH_STEPS; ++i) {
        const float mid = 0.5f * (lo + hi);
        (seen(mid) ? hi : lo) = mid;
    }
    return Lerp(target, ballPosition, hi);
}

float MainCamera::FlipperWeight(const engine::Vector3& ballPosition) {
    TakeFlipperCorners();
    if (cam == nullptr || flipperCornerCount == 0) {
        return 0.0f;
    }
    const float above =
        Game::instance->table->GetTransform().InverseTransformPoint(ballPosition).z - flipperTop;
    const float x = std::clamp((FLIPPERS_FAR - above) / (FLIPPERS_FAR - FLIPPERS_NEAR), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

float MainCamera::FlipperPullBack(const engine::Vector3& position, const engine::Vector3& target,
                                  const engine::Vector3& ballPosition) {
    const engine::Transform& table = Game::instance->table->GetTransform();
    engine::Transform& transform = GetTransform();
    const engine::Vector3 back = PullBackDirection(position, target);
    engine::Vector3 corners[FLIPPER_CORNERS];
    for (int i = 0; i < flipperCornerCount; ++i) {
        corners[i] = table.TransformPoint(flipperCorners[i]);
    }
    const auto fits = [&](float distance) {
        transform.SetPosition(position + back * distance);
        LookAt(target);
        const engine::Camera::ViewportProjection view = cam->CurrentViewportProjection();
        if (!Inside(view.Project(ballPosition), BALL_MARGIN, BALL_MARGIN_TOP, cam->nearClipPlane)) {
            return false;
        }
        for (int i = 0; i < flipperCornerCount; ++i) {
            if (!Inside(view.Project(corners[i]), FLIPPER_MARGIN, FLIPPER_MARGIN, cam->nearClipPlane)) {
                return false;
            }
        }
        return true;
    };
    float distance = 0.0f;
    if (!fits(0.0f)) {
        float lo = 0.0f, hi = MAX_PULL_BACK;
        for (int i = 0; i < SEARCH_STEPS; ++i) {
            const float mid = 0.5f * (lo + hi);
            (fits(mid) ? hi : lo) = mid;
        }
        distance = hi;
    }
    return distance;
}

engine::Vector3 MainCamera::PullBackDirection(const engine::Vector3& position,
                                              const engine::Vector3& target) const {
    // Half way between straight back along the view and straight up from the table: a low view
    // (a rules' anchor behind the flippers) steepens, so the cabinet's front does not fill the
    // picture's foot.
    const engine::Vector3 up =
        Game::instance->table->GetTransform().TransformDirection(engine::Vector3(0.0f, 1.0f, 0.0f));
    return glm::normalize(glm::normalize(position - target) + up);
}

void MainCamera::TakeFlipperCorners() {
    const Game& game = *Game::instance;
    if (flipperCornerCount > 0 || game.leftHand == nullptr || game.rightHand == nullptr) {
        return;
    }
    const engine::Transform& table = game.table->GetTransform();
    flipperTop = -1e9f;
    for (const Hand* hand : {game.leftHand, game.rightHand}) {
        const auto* filter = hand->GetObject().GetComponentOptional<engine::MeshFilter>();
        if (filter == nullptr) {
            continue;
        }
        const engine::Bounds box = filter->Mesh()->ComputeBounds();
        // At rest a flipper lies along its axis: the axis's turn, about the flipper's own pivot.
        const engine::Object* axis = hand->GetObject().Parent();
        const engine::Quaternion rest =
            axis != nullptr ? axis->GetTransform().Rotation() : hand->GetTransform().Rotation();
        for (int corner = 0; corner < 8 && flipperCornerCount < FLIPPER_CORNERS; ++corner) {
            const engine::Vector3 sign((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                                       (corner & 4) != 0 ? 1.0f : -1.0f);
            const engine::Vector3 world =
                hand->GetTransform().Position() + rest * (box.center + box.extents * sign);
            const engine::Vector3 local = table.InverseTransformPoint(world);
            flipperCorners[flipperCornerCount++] = local;
            flipperTop = std::max(flipperTop, local.z);
        }
    }
}
