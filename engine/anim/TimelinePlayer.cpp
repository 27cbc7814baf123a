/*
 * Plays a timeline on its object: each update advances the clock, writes the tracks' values and
 * then fires the signals the clock has passed. signalsFrom marks the time up to which signals have
 * fired, with -1 meaning that those at time 0 are still due. Signals can call back into this
 * player, so SetAsset and Stop raise generation, and the firing loop watches it to learn that its
 * state was replaced.
 */
#include "engine/anim/TimelinePlayer.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Object.h"

namespace engine {

// bindings and curves run in parallel, as do signalMethods and the asset's signals. The curve
// pointers lead into the asset, which the shared pointer held here keeps alive.
void TimelinePlayer::SetAsset(std::shared_ptr<const Timeline> timeline) {
    asset = std::move(timeline);
    bindings.clear();
    curves.clear();
    signalMethods.clear();
    playing = false;
    time = 0.0;
    signalsFrom = -1.0;
    ++generation;
    if (!asset) {
        return;
    }
    for (const TimelineTrack& track : asset->tracks) {
        const std::string owner = asset->file + ": track \"" + track.name + "\"";
        // Turning to a look-at point comes after the move, whatever the file's order.
        for (const bool lookAt : {false, true}) {
            for (const ClipCurve& curve : track.curves) {
                if ((curve.kind == AnimatedProperty::TARGET) == lookAt) {
                    bindings.push_back(PropertyBinding::Bind(GetObject(), curve, owner));
                    curves.push_back(&curve.curve);
                }
            }
        }
    }
    for (const TimelineSignal& signal : asset->signals) {
        BoundMethod method = FindMethod(GetObject(), signal.function);
        if (method.method == nullptr) {
            throw std::runtime_error(asset->file + ": signal at frame " + std::to_string(signal.frame) +
                                     " calls \"" + signal.function + "\", which no component of \"" +
                                     GetObject().Path() + "\" has");
        }
        signalMethods.push_back(method);
    }
}

// Leaves the clock alone, so playback goes on from the current time; Stop is what rewinds.
void TimelinePlayer::Play() {
    playing = asset != nullptr;
}

void TimelinePlayer::Stop() {
    playing = false;
    time = 0.0;
    signalsFrom = -1.0;
    ++generation;
}

void TimelinePlayer::SetTime(double seconds) {
    time = seconds;
    // A signal exactly at a positive seek time counts as already fired, while seeking to 0 makes
    // the frame-0 signals due again.
    signalsFrom = seconds > 0.0 ? seconds : -1.0;
}

int TimelinePlayer::Frame() const {
    // The small offset absorbs rounding: a product of 2.9999999 still counts as frame 3.
    return asset ? static_cast<int>(std::floor(time * asset->frameRate + 1e-6)) : 0;
}

void TimelinePlayer::Awake() {
    AnimationSystem::Of(GetScene()).Add(this);
    registered = true;
}

// The flag keeps a player whose Awake never ran from being removed from a system it did not join.
void TimelinePlayer::OnDestroy() {
    if (registered) {
        AnimationSystem::Of(GetScene()).Remove(this);
        registered = false;
    }
}

// Fires signals after from, up to and including to, so adjoining ranges neither skip nor repeat
// one: (2.9, 3.0] fires a signal at 3.0 and (3.0, 3.1] does not. Returns false if a signal stopped
// playback or replaced the asset.
bool TimelinePlayer::FireSignals(double from, double to) {
    const std::uint64_t before = generation;
    for (std::size_t i = 0; i < asset->signals.size(); ++i) {
        const double at = asset->signals[i].time;
        if (at > from && at <= to) {
            signalMethods[i].Call(asset->signals[i].argument);
            // Must be tested before the loop goes on, because the call may have swapped the asset
            // and the methods being walked.
            if (generation != before || !playing) {
                return false;
            }
        }
    }
    return true;
}

void TimelinePlayer::ApplyTracks() {
    // Four floats fit the widest built-in kinds, rotation and colour.
    std::array<float, 4> value{};
    const float t = static_cast<float>(time);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        curves[i]->Evaluate(t, extrapolationMode == WrapMode::LOOP, value.data());
        bindings[i].Write(value.data());
    }
}

void TimelinePlayer::Update(float deltaTime) {
    if (!enabled || !playing || !asset || !GetObject().ActiveInHierarchy()) {
        return;
    }
    // The frame's pose first, then its signals: a signal that ends the sequence sees the camera where
    // the timeline put it, whatever an animator wrote earlier in the frame.
    const double duration = asset->duration;
    time += deltaTime;
    if (time < duration) {
        ApplyTracks();
        // On false the mark is left alone, so a reset made by the signal's own call is not
        // overwritten.
        if (FireSignals(signalsFrom, time)) {
            signalsFrom = time;
        }
        return;
    }
    switch (extrapolationMode) {
        case WrapMode::HOLD:
        case WrapMode::NONE:
            // Clamping shows the exact last pose. While HOLD keeps playing, later updates come
            // back here with an empty signal range, so the final signals do not fire twice.
            time = duration;
            ApplyTracks();
            if (FireSignals(signalsFrom, duration)) {
                signalsFrom = duration;
                if (extrapolationMode == WrapMode::NONE) {
                    playing = false;
                }
            }
            return;
        case WrapMode::LOOP: {
            const double lapEnd = duration;
            // With a length of 10, going from 9.9 by 0.3 wraps to 0.2; signals in (9.9, 10] fire
            // first, then those up to 0.2. A zero length is handled apart because fmod by 0 gives
            // NaN.
            time = duration > 0.0 ? std::fmod(time, duration) : 0.0;
            ApplyTracks();
            if (FireSignals(signalsFrom, lapEnd)) {
                // The next lap fires its frame-0 signals again.
                signalsFrom = FireSignals(-1.0, time) ? time : signalsFrom;
            }
            return;
        }
    }
}
}  // namespace engine
