#pragma once
// Drives the camera that films the table: idle while the menus' flight plays, straight-line moves to
// the shots the controller asks for, and the return to play. The controller calls ManagedUpdate once
// per frame, first of its hooks, and polls MoveEnded and ReturnedToSavedPosition to sequence its states.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

class MainCamera : public engine::Component {
public:
    static constexpr std::uint8_t STATE_IDLE = 0;
    static constexpr std::uint8_t STATE_FOLLOW_BALL = 1;
    static constexpr std::uint8_t STATE_MOVE_TO = 2;
    static constexpr std::uint8_t STATE_MOVE_ENDED = 3;
    static constexpr std::uint8_t STATE_RETURN_ANIMATION = 4;
    static constexpr std::uint8_t STATE_START_TUTORIAL = 5;
    static constexpr std::uint8_t STATE_RESUME_ANIMATOR = 6;
    static constexpr std::uint8_t STATE_MOVE_SAVED_POSITION = 7;
    static constexpr std::uint8_t STATE_START_INSERT_COIN = 8;

    engine::Vector3 startPosition{}, endPosition{};        ///< camera positions of the move, world
    engine::Vector3 startTarget{}, endTarget{};            ///< look-at points of the move, world
    engine::Vector3 animatorPosition{}, animatorTarget{};  ///< pose the menus' flight was left at
    engine::Vector3 followPosition{}, followTarget{};      ///< last follow pose
    engine::Vector3 prevTargetPosition{};
    float moveEndTime = 0.0f;  ///< duration of the move, s
    float moveTime = 0.0f;     ///< time into the move, s
    std::uint8_t state = STATE_IDLE;
    std::uint8_t nextState = STATE_IDLE;
    std::uint8_t savedState = STATE_IDLE;
    engine::Vector3 savedPosition{};  ///< pose of a saved game, world
    engine::Quaternion savedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float retSaveTime = 0.0f;                              ///< time into the glide back to it, s
    engine::Camera* cam = nullptr;                         ///< the camera on the same object
    std::shared_ptr<engine::RenderTexture> renderTexture;  ///< off-screen target; none until SetResolution
    int renderWidth = 0, renderHeight = 0;                 ///< its size, pixels

    /// Takes the camera of the same object (none: nothing is filmed, the sizes are still kept).
    void Awake() override;
    /// Releases the off-screen target.
    void OnDestroy() override;

    /// Only the controller drives the camera.
    void ManagedUpdate();
    void FollowBall();
    /// Straight-line move from the current pose in seconds; then stateAfter.
    void MoveTo(const engine::Vector3& position, const engine::Vector3& target, float seconds,
                std::uint8_t stateAfter);
    bool MoveEnded() const { return state == STATE_MOVE_ENDED; }
    void MoveToLastFollowOrientation(float seconds);
    void ResetFollowOrientation(const engine::Vector3& position, const engine::Vector3& target);
    void StopAnimator();
    void ReturnToAnimation();
    void StartTutorial();
    void StopTutorial();
    /// Plays the start-of-game flight; at its end CoinInserted starts the game.
    void StartInsertCoin();
    void CoinInserted();
    bool ReturnedToSavedPosition() const { return state != STATE_MOVE_SAVED_POSITION; }
    /// Makes the off-screen target width x height pixels, with the quality level's anti-aliasing,
    /// and hands it to the screen camera.
    void SetResolution(int width, int height);

private:
    /// The point 10 units straight ahead of the camera.
    engine::Vector3 LookAtPoint() const;
    void LookAt(const engine::Vector3& target);
};
