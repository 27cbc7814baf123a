#pragma once
// Plays a Timeline on its object: moves the tracks' objects and then calls the signals' methods on
// this object's components as the playhead passes their frames, on the main thread during the frame's
// animation update. Runs after every animator of the frame, so a timeline's track wins over an
// animator moving the same object. The scene's AnimationSystem advances it on the frame time.
//
// Scene file: {"type": "TimelinePlayer", "enabled": false}; the timeline itself is given in code
// (SetAsset), usually from a timeline field of another component.

#include <memory>
#include <vector>

#include "engine/anim/PropertyBinding.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"

namespace engine {

/// What the player does at the timeline's end.
enum class WrapMode {
    HOLD,  ///< stays on the last frame, still playing
    LOOP,  ///< starts again from 0
    NONE,  ///< shows the last frame and stops
};

class TimelinePlayer : public Component {
public:
    bool enabled = true;  ///< off: nothing advances or is written
    WrapMode extrapolationMode = WrapMode::HOLD;

    /// Plays timeline from now on (stopped, time 0); binds its tracks and signals to this object
    /// (throws std::runtime_error naming a missing object, field or method).
    void SetAsset(std::shared_ptr<const Timeline> timeline);
    const std::shared_ptr<const Timeline>& Asset() const { return asset; }

    /// Starts (or goes on) playing from the current time.
    void Play();
    /// Stops playing and goes back to time 0; the objects stay where the last frame put them.
    void Stop();
    bool IsPlaying() const { return playing; }
    /// Playhead, s. Setting it moves nothing until the next update and fires no signals on the way.
    double Time() const { return time; }
    void SetTime(double seconds);
    /// The frame under the playhead.
    int Frame() const;

    /// One frame of deltaTime seconds (the AnimationSystem calls it).
    void Update(float deltaTime);

    void Awake() override;
    void OnDestroy() override;

private:
    /// Fires the signals in (from, to] of the timeline's own time; false when a signal stopped the
    /// player or gave it another timeline.
    bool FireSignals(double from, double to);
    void ApplyTracks();

    std::shared_ptr<const Timeline> asset;
    std::vector<PropertyBinding> bindings;      ///< one per curve, tracks in order
    std::vector<const AnimationCurve*> curves;  ///< the same order
    std::vector<BoundMethod> signalMethods;     ///< one per signal
    double time = 0.0;                          ///< s
    double signalsFrom = -1.0;                  ///< signals after this time still to fire
    bool playing = false;
    bool registered = false;
    std::uint64_t generation = 0;  ///< counts SetAsset and Stop, so a signal's effect is seen
};

}  // namespace engine
