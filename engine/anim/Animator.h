#pragma once
// Plays an AnimatorController on its object: a state machine whose states play clips, moved by int,
// float and trigger parameters, with cross-faded transitions and a per-state speed (optionally times a
// float parameter). Events of the playing clips call their methods on the components of this object
// when the clip passes their time. The scene's AnimationSystem advances every enabled animator once a
// frame on the frame time (game code never calls Update itself), so a run on a fixed frame time plays
// identically every time.
//
// Scene file: {"type": "Animator", "controller": "anim/hud/menuButton.json", "enabled": true}. Every
// curve's object and field and every event's method is looked up when the scene loads; a missing one
// is a broken scene (SceneError naming the clip and the method).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    bool enabled = true;  ///< off: the animator holds its state and time and writes nothing

    /// The id of a parameter name (what PARAM_ fields hold); stable across runs.
    static int StringToHash(std::string_view name);

    /// Uses controller on this object and binds its curves and events; throws std::runtime_error
    /// naming the clip and the missing object, field or method. Starts in the default state.
    void SetController(std::shared_ptr<const AnimatorController> controllerIn);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

    // Parameters by id or by name; unknown ones are ignored (get: 0).
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    bool GetTrigger(int id) const;

    /// Jumps to a state at its start (no blend); false when there is no such state.
    bool Play(std::string_view stateName);
    /// The state playing (the target once a cross-fade has begun counts only when it ends).
    const std::string& CurrentStateName() const;
    /// Seconds played in the current state (times its speed).
    float CurrentStateTime() const { return current.time; }
    bool IsInTransition() const { return inTransition; }

    /// One frame of deltaTime seconds: transitions, clip time, events, then the pose. Called by the
    /// AnimationSystem; does nothing while disabled or on an inactive object.
    void Update(float deltaTime);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Playback {
        int state = -1;
        float time = 0.0f;         ///< s into the state, unwrapped
        float eventsFrom = -1.0f;  ///< events after this time (clip-unwrapped) still to fire
    };
    struct ClipBinding {
        std::vector<int> channels;        ///< channel of each curve
        std::vector<BoundMethod> events;  ///< method of each event
    };
    struct Channel {
        PropertyBinding binding;
        std::array<float, 4> from{}, to{}, start{}, value{};
        bool hasFrom = false, hasTo = false;
    };

    void Enter(Playback& playback, int state);
    void CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void Advance(Playback& playback, float deltaTime);
    void Sample(const Playback& playback, bool into);
    void Apply();
    float StateSpeed(int state) const;

    std::shared_ptr<const AnimatorController> controller;
    std::vector<ClipBinding> clipBindings;
    std::vector<Channel> channels;
    std::vector<float> values;  ///< parameter values (ints and triggers stored as floats)
    Playback current, next;
    bool inTransition = false;
    float transitionTime = 0.0f, transitionDuration = 0.0f;  // s
    bool registered = false;
};

}  // namespace engine
