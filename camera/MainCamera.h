#pragma once
// Drives the camera that films the table. While the menus show, the object's own animator flies the
// attract flight and this class leaves the camera alone (idle); in play it chases the ball along a
// path derived from the ball's place on the table, or glides to the anchor the rules name, corrected
// only as far as it takes to keep the ball and, near them, the lower flippers in the picture; for cut
// scenes, the start of a game and the tutorial it flies straight, in a given time, to a pose given as
// a position and a point to look at; for the start-of-game sequence and the tutorial it hands the
// camera to the object's timeline player, whose signals call CoinInserted and Tutorial(frame).
// The controller calls ManagedUpdate once per frame, first of its hooks, and polls MoveEnded and
// ReturnedToSavedPosition; the scene's animation update moves the camera after it in the same frame.
// The camera renders into an off-screen texture that the screen camera puts on the screen.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
class Camera;
class RenderTexture;
class Timeline;
class TimelinePlayer;
enum class WrapMode;
}  // namespace engine
class SaveArchive;
class ValueReader;
class ValueWriter;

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

    /// The name of a state constant ("STATE_FOLLOW_BALL"); "" for a value that is no state.
    static const char* StateName(std::uint8_t state);

    // Parts of the same object, taken when the scene starts; they live as long as the object.
    engine::Camera* cam = nullptr;               ///< the camera; none: nothing is filmed
    engine::Animator* camAnimator = nullptr;     ///< the attract flight; float parameter "animSpeed"
    engine::TimelinePlayer* director = nullptr;  ///< switched off at creation

    // Scene-set timelines (paths under assets/).
    std::shared_ptr<const engine::Timeline> tutorialTimeline;
    std::shared_ptr<const engine::Timeline> insertCoinTimeline;

    /// Vertical field of view while following the ball, degrees (scene-set); 0 keeps the camera's
    /// own. The view eases to it when the follow starts and back to the camera's own after.
    float followFieldOfView = 0.0f;

    std::shared_ptr<engine::RenderTexture> renderTexture;  ///< off-screen target; none until SetResolution
    int renderWidth = 0, renderHeight = 0;                 ///< its size, pixels

    engine::Vector3 startPosition{}, endPosition{};        ///< camera positions of the move, world
    engine::Vector3 startTarget{}, endTarget{};            ///< look-at points of the move, world
    engine::Vector3 animatorPosition{}, animatorTarget{};  ///< pose the attract flight was left at
    engine::Vector3 followPosition{}, followTarget{};      ///< last follow pose
    engine::Vector3 prevTargetPosition{};                  ///< look-at point of the previous follow frame
    float moveEndTime = 0.0f;                              ///< duration of the move, s (> 0)
    float moveTime = 0.0f;                                 ///< time into the move, s
    std::uint8_t state = STATE_IDLE;
    std::uint8_t nextState = STATE_IDLE;   ///< entered when the move ends
    std::uint8_t savedState = STATE_IDLE;  ///< resumed after the return to a loaded pose
    engine::Vector3 savedPosition{};       ///< loaded camera position, world
    engine::Quaternion savedRotation = engine::IdentityRotation();
    float retSaveTime = 0.0f;  ///< progress of the return to the loaded pose, 0..1

    // What a run measured (the --report): distance moved and frames of play without the ball in view.
    double travel = 0.0;                   ///< scene units the camera moved, over the run
    std::int64_t ballOutOfViewFrames = 0;  ///< frames of STATE_PLAY whose ball centre lay outside the view

    /// Takes the camera, the animator and the timeline player; switches the player off.
    void Awake() override;
    /// Releases the off-screen target.
    void OnDestroy() override;

    /// One frame of the state machine.
    void ManagedUpdate();
    void FollowBall();
    /// Straight-line move from the current pose in seconds (> 0); then stateAfter.
    void MoveTo(const engine::Vector3& position, const engine::Vector3& target, float seconds,
                std::uint8_t stateAfter);
    /// The same from an explicit start pose.
    void MoveTo(const engine::Vector3& fromPosition, const engine::Vector3& fromTarget,
                const engine::Vector3& position, const engine::Vector3& target, float seconds,
                std::uint8_t stateAfter);
    bool MoveEnded() const { return state == STATE_MOVE_ENDED; }
    void MoveToLastFollowOrientation(float seconds);
    void ResetFollowOrientation(const engine::Vector3& position, const engine::Vector3& target);
    void StartAnimator();
    /// Switches the flight off and remembers where it was.
    void StopAnimator();
    void ReturnToAnimation();
    void StartTutorial();
    void StopTutorial();
    void StartInsertCoin();
    /// Signal of the start-of-game timeline: ends the sequence and starts play.
    void CoinInserted();
    /// Signal of the tutorial timeline at a marked frame: the tutorial script.
    void Tutorial(int frame);
    bool ReturnedToSavedPosition() const { return state != STATE_MOVE_SAVED_POSITION; }
    /// Makes the off-screen target width x height pixels with the quality level's anti-aliasing and
    /// hands it to the screen camera.
    void SetResolution(int width, int height);

    /// The camera record of the saved game, one walk for the archive's write, check and load passes:
    /// state, next state, position, rotation (Euler degrees), the follow and move fields. Saved during
    /// the glide back from a load, it holds where the glide ends. A state outside the constants, or
    /// the glide itself, refuses the file. Loaded, the camera glides back to the pose for one second.
    void SaveRecord(SaveArchive& archive);
    /// The record alone (SaveRecord's write pass).
    void Save(ValueWriter& writer);
    /// Reads the record alone; false, with nothing changed, when it is short or refused.
    bool Load(ValueReader& reader);

    /// The point 10 units straight ahead of the camera.
    engine::Vector3 LookAtPoint() const;

private:
    /// The chase along the follow path, with the corrections that keep the ball (always) and the
    /// lower flippers (while the ball is near them) in the picture (MainCameraFollow.cpp).
    void FollowStep(float deltaTime);
    /// The follow's aim rate, raised as the ball nears the edge of the safe frame.
    float RaisedAimRate(const engine::Vector3& ballPosition, float rate) const;
    /// The look-at point moved from target towards the ball just far enough that the ball sits
    /// inside the safe frame seen from the camera's position; target when it already does.
    engine::Vector3 KeepBallInView(const engine::Vector3& target, const engine::Vector3& ballPosition);
    /// How much the lower flippers must be framed with the ball where it is: 1 near them, fading to
    /// 0 farther up the table.
    float FlipperWeight(const engine::Vector3& ballPosition);
    /// How far back along the view the camera must stand, from position looking at target, so that
    /// the ball and both lower flippers fit the picture; 0 when they already do.
    float FlipperPullBack(const engine::Vector3& position, const engine::Vector3& target,
                          const engine::Vector3& ballPosition);
    /// The unit direction the camera backs away in from position, looking at target.
    engine::Vector3 PullBackDirection(const engine::Vector3& position, const engine::Vector3& target) const;
    /// The corners of the lower flippers at rest, in the table's frame, taken once.
    void TakeFlipperCorners();
    void MoveStep(float deltaTime);
    void MoveToSavedPositionStep(float deltaTime);
    /// Starts a timeline sequence: freezes the flight, readies the player, flies to the opening view.
    void StartSequence(const std::shared_ptr<const engine::Timeline>& timeline, engine::WrapMode wrapMode,
                       const engine::Vector3& localView, std::uint8_t stateAfter);
    /// Ends one: flight off at normal speed, player stopped and off.
    void EndSequence();
    /// Turns the camera to target with the world's up (the camera's own up when looking straight up
    /// or down, so the picture does not spin).
    void LookAt(const engine::Vector3& target);
    void Measure();

    engine::Vector3 lastPosition{};
    bool measured = false;
    float ownFieldOfView = 0.0f;  ///< the camera's field of view as the scene set it, degrees
    /// Eases the field of view towards the follow's while following, else towards the camera's own.
    void EaseFieldOfView(float deltaTime);

    // Follow corrections; reset whenever the follow starts again.
    bool following = false;
    engine::Vector3 lastBallPosition{};  ///< the ball at the previous follow frame, world
    engine::Vector3 framingOffset{};     ///< pull-back added to the follow path's position, world
    float aimLead = 0.0f;                ///< look-ahead up the table added to the follow's aim, units
    static constexpr int FLIPPER_CORNERS = 16;
    engine::Vector3 flipperCorners[FLIPPER_CORNERS]{};  ///< both lower flippers' boxes, table frame
    int flipperCornerCount = 0;
    float flipperTop = 0.0f;  ///< the highest of those corners along the table's z
};
