/*
 * Runs a state machine and turns it into property writes. SetController resolves curves and events
 * into channels, one per distinct target, so that different clips meet in the same slot. Update
 * looks for a transition, advances the current state and, during a fade, the next one, firing
 * events on the way; Apply then samples, blends and writes the channels. Parameter values lie
 * parallel to the controller's parameters and clip bindings parallel to its clips, so the
 * controller's indices address both directly.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// CurrentStateName returns a reference, so its empty answer needs storage that outlives the call.
const std::string NO_STATE;
}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: the same id for the same name in every run and build.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The unsigned cast keeps bytes above 127 from sign-extending into the upper bits, which
        // would make the id depend on the platform's char.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Clears all bindings and playback before anything else, so a null controller leaves the animator
// idle with no state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controllerIn) {
    controller = std::move(controllerIn);
    clipBindings.clear();
    channels.clear();
    values.clear();
    current = Playback{};
    next = Playback{};
    inTransition = false;
    if (!controller) {
        return;
    }
    // One value per parameter in the controller's order, which lets the index from FindParameter
    // address values. Triggers start unset whatever default is given.
    for (const AnimatorParameter& parameter : controller->parameters) {
        values.push_back(parameter.type == ParameterType::TRIGGER ? 0.0f : parameter.defaultValue);
    }
    for (const AnimationClip& clip : controller->clips) {
        ClipBinding binding;
        const std::string owner = controller->file + ": clip \"" + clip.name + "\"";
        for (const ClipCurve& curve : clip.curves) {
            PropertyBinding property = PropertyBinding::Bind(GetObject(), curve, owner);
            int channel = -1;
            // Curves with the same target share a channel: if two clips both move this object, a
            // fade between them finds both positions in one channel and can blend them.
            for (std::size_t i = 0; i < channels.size(); ++i) {
                if (channels[i].binding.SameTarget(property)) {
                    channel = static_cast<int>(i);
                }
            }
            if (channel < 0) {
                channel = static_cast<int>(channels.size());
                channels.push_back(Channel{property});
            }
            binding.channels.push_back(channel);
        }
        // Kept in the order of clip.events, because Advance pairs the two lists by index.
        for (const ClipEvent& event : clip.events) {
            BoundMethod method = FindMethod(GetObject(), event.function);
            if (method.method == nullptr) {
                throw std::runtime_error(owner + ": event at " + std::to_string(event.time) + " s calls \"" +
                                         event.function + "\", which no component of \"" +
                                         GetObject().Path() + "\" has");
            }
            binding.events.push_back(method);
        }
        clipBindings.push_back(std::move(binding));
    }
    // Turning to a look-at point comes after the move, whatever the order of the curves.
    std::vector<int> order;
    // Two passes keep the relative order within each group. With channels position, target, scale,
    // order becomes 0, 2, 1.
    for (const bool lookAt : {false, true}) {
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if ((channels[i].binding.Kind() == AnimatedProperty::TARGET) == lookAt) {
                order.push_back(static_cast<int>(i));
            }
        }
    }
    std::vector<Channel> sorted;
    // The inverse of order, needed because the clip bindings still hold the old numbers. In the
    // example above old channel 1 moves to 2 and old channel 2 to 1.
    std::vector<int> newIndex(channels.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(channels[static_cast<std::size_t>(order[i])]);
    }
    channels = std::move(sorted);
    for (ClipBinding& binding : clipBindings) {
        for (int& channel : binding.channels) {
            channel = newIndex[static_cast<std::size_t>(channel)];
        }
    }
    Enter(current, controller->defaultState);
}

void Animator::Awake() {
    AnimationSystem::Of(GetScene()).Add(this);
    registered = true;
}

void Animator::OnDestroy() {
    // An animator that did not wake is not in the system's list; one that did must leave it, or
    // the list would keep a pointer to a destroyed component.
    if (registered) {
        AnimationSystem::Of(GetScene()).Remove(this);
        registered = false;
    }
}

void Animator::SetInteger(int id, int value) {
    if (controller) {
        const int index = controller->FindParameter(id);
        if (index >= 0) {
            values[static_cast<std::size_t>(index)] = static_cast<float>(value);
        }
    }
}

void Animator::SetFloat(int id, float value) {
    if (controller) {
        const int index = controller->FindParameter(id);
        if (index >= 0) {
            values[static_cast<std::size_t>(index)] = value;
        }
    }
}

// A trigger is a value held at 1 until a taken transition spends it or ResetTrigger clears it, so
// setting it twice before then counts once.
void Animator::SetTrigger(int id) {
    SetFloat(id, 1.0f);
}

void Animator::ResetTrigger(int id) {
    SetFloat(id, 0.0f);
}

int Animator::GetInteger(int id) const {
    return static_cast<int>(std::lround(GetFloat(id)));
}

float Animator::GetFloat(int id) const {
    if (!controller) {
        return 0.0f;
    }
    const int index = controller->FindParameter(id);
    return index < 0 ? 0.0f : values[static_cast<std::size_t>(index)];
}

bool Animator::GetTrigger(int id) const {
    return GetFloat(id) != 0.0f;
}

// Drops a running fade along with its target. Parameters and pending triggers stay as they are,
// and the new pose is written by the next Update.
bool Animator::Play(std::string_view stateName) {
    if (!controller) {
        return false;
    }
    for (std::size_t i = 0; i < controller->states.size(); ++i) {
        if (controller->states[i].name == stateName) {
            inTransition = false;
            Enter(current, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

const std::string& Animator::CurrentStateName() const {
    if (!controller || current.state < 0) {
        return NO_STATE;
    }
    return controller->states[static_cast<std::size_t>(current.state)].name;
}

void Animator::Enter(Playback& playback, int state) {
    playback.state = state;
    playback.time = 0.0f;
    playback.eventsFrom = -1.0f;  // events at 0 s fire on the first frame in the state
}

// The two factors multiply: speed 2 with a parameter of 0.5 plays at normal rate, and a parameter
// of 0 freezes the state's clock.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    float speed = s.speed;
    if (s.speedParameter >= 0) {
        speed *= values[static_cast<std::size_t>(s.speedParameter)];
    }
    return speed;
}

// Conditions are joined by "and", so an empty list passes and leaves the decision to the exit
// time.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const TransitionCondition& condition : transition.conditions) {
        const float value = values[static_cast<std::size_t>(condition.parameter)];
        const bool isInt =
            controller->parameters[static_cast<std::size_t>(condition.parameter)].type == ParameterType::INT;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::EQUALS:
                // Ints are stored as floats, so they are compared after rounding; floats must
                // match exactly.
                holds = isInt ? std::lround(value) == std::lround(condition.value) : value == condition.value;
                break;
            case ConditionMode::NOT_EQUALS:
                holds = isInt ? std::lround(value) != std::lround(condition.value) : value != condition.value;
                break;
            case ConditionMode::GREATER:
                holds = value > condition.value;
                break;
            case ConditionMode::LESS:
                holds = value < condition.value;
                break;
            case ConditionMode::TRIGGER:
                holds = value != 0.0f;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    // A negative exit time means none. Otherwise it is a fraction of the clip's length on the
    // unwrapped clock: 0.9 of a 2 s clip waits until 1.8 s, and 1.5 on a looping one until halfway
    // through the second lap. A state without a clip, or with one of zero length, does not wait.
    if (transition.exitTime >= 0.0f) {
        const AnimatorState& state = controller->states[static_cast<std::size_t>(current.state)];
        const float length =
            state.clip >= 0 ? controller->clips[static_cast<std::size_t>(state.clip)].length : 0.0f;
        if (length > 0.0f && current.time < transition.exitTime * length) {
            return false;
        }
    }
    return true;
}

// The first transition that qualifies wins, so list order is priority. A negative from matches
// whatever state is current.
void Animator::CheckTransitions() {
    for (const AnimatorTransition& transition : controller->transitions) {
        if (transition.from >= 0 && transition.from != current.state) {
            continue;
        }
        if (transition.from < 0 && transition.to == current.state && !transition.toSelf) {
            continue;
        }
        if (!ConditionsHold(transition)) {
            continue;
        }
        // Spent only once the whole transition qualifies; a trigger held up by another condition
        // stays set for a later frame.
        for (const TransitionCondition& condition : transition.conditions) {
            if (condition.mode == ConditionMode::TRIGGER) {
                values[static_cast<std::size_t>(condition.parameter)] = 0.0f;  // a trigger is used up
            }
        }
        if (transition.blend <= 0.0f) {
            Enter(current, transition.to);
            return;
        }
        // Captures the live values for channels that the next clip drives and the current one does
        // not, which would otherwise have nothing to blend from.
        for (Channel& channel : channels) {
            channel.binding.Read(channel.start.data());
        }
        Enter(next, transition.to);
        inTransition = true;
        transitionTime = 0.0f;
        transitionDuration = transition.blend;
        return;
    }
}

void Animator::Advance(Playback& playback, float deltaTime) {
    const AnimatorState& state = controller->states[static_cast<std::size_t>(playback.state)];
    playback.time += deltaTime * StateSpeed(playback.state);
    if (state.clip < 0) {
        return;
    }
    const AnimationClip& clip = controller->clips[static_cast<std::size_t>(state.clip)];
    const ClipBinding& binding = clipBindings[static_cast<std::size_t>(state.clip)];
    // The event clock of a clip that does not loop stops at its length while playback.time runs
    // on, which exit times rely on.
    const float to = clip.loop || clip.length <= 0.0f ? playback.time : std::min(playback.time, clip.length);
    const float from = playback.eventsFrom;
    if (to <= from || clip.events.empty()) {
        // The maximum keeps the mark from moving back under a negative speed, so events already
        // passed do not fire again when the clock returns.
        playback.eventsFrom = std::max(from, to);
        return;
    }
    // Moved before any call: an event may enter a state, and storing the mark afterwards would
    // overwrite the reset made by Enter.
    playback.eventsFrom = to;
    // Events in (from, to], every lap of a looping clip.
    const float length = clip.length;
    const bool laps = clip.loop && length > 0.0f;
    // A 2 s loop going from 1.9 to 2.6 covers laps 0 and 1, so an event at 0.5 fires at 2.5. The
    // clamp matters for the starting mark of -1: lap -1 would place an event at 1.5 at -0.5 and
    // fire it wrongly.
    const int firstLap = laps ? static_cast<int>(std::floor(std::max(from, 0.0f) / length)) : 0;
    const int lastLap = laps ? static_cast<int>(std::floor(to / length)) : 0;
    const int startState = playback.state;
    for (int lap = firstLap; lap <= lastLap; ++lap) {
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            const float at = static_cast<float>(lap) * length + clip.events[i].time;
            // Open below and closed above, so an event exactly at the end of this frame's range
            // fires now and is not repeated next frame.
            if (at > from && at <= to) {
                binding.events[i].Call(clip.events[i].argument);
                if (playback.state != startState || !controller) {
                    return;  // the event itself moved the animator on
                }
            }
        }
    }
}

// Evaluates the state's clip into the "to" or the "from" side of its channels and flags them;
// channels the clip has no curve for keep their flag clear.
void Animator::Sample(const Playback& playback, bool into) {
    const AnimatorState& state = controller->states[static_cast<std::size_t>(playback.state)];
    if (state.clip < 0) {
        return;
    }
    const AnimationClip& clip = controller->clips[static_cast<std::size_t>(state.clip)];
    const ClipBinding& binding = clipBindings[static_cast<std::size_t>(state.clip)];
    float t = playback.time;
    if (clip.length > 0.0f) {
        // The state clock is unwrapped, so 4.5 s into a 2 s loop reads the curve at 0.5 s, while a
        // clip that does not loop holds its last frame.
        t = clip.loop ? std::fmod(std::max(t, 0.0f), clip.length) : std::clamp(t, 0.0f, clip.length);
    }
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        Channel& channel = channels[static_cast<std::size_t>(binding.channels[i])];
        clip.curves[i].curve.Evaluate(t, clip.loop, into ? channel.to.data() : channel.from.data());
        (into ? channel.hasTo : channel.hasFrom) = true;
    }
}

void Animator::Apply() {
    for (Channel& channel : channels) {
        channel.hasFrom = channel.hasTo = false;
    }
    Sample(current, false);
    float w = 0.0f;
    if (inTransition) {
        Sample(next, true);
        // The duration is above zero here, since CheckTransitions starts a fade only for a
        // positive blend.
        w = std::clamp(transitionTime / transitionDuration, 0.0f, 1.0f);
    }
    for (Channel& channel : channels) {
        // Driven by neither clip: nothing is written, so the property keeps whatever value it has.
        if (!channel.hasFrom && !channel.hasTo) {
            continue;
        }
        const int count = channel.binding.Count();
        // Only the current clip drives it, so it plays at full strength until the fade ends.
        if (!channel.hasTo) {
            channel.value = channel.from;
        } else {
            const std::array<float, 4>& a = channel.hasFrom ? channel.from : channel.start;
            const std::array<float, 4>& b = channel.to;
            if (channel.binding.Discrete()) {
                // Values that cannot be mixed switch over at the middle of the fade.
                channel.value = w < 0.5f ? a : b;
            } else {
                float sign = 1.0f;
                if (channel.binding.Kind() == AnimatedProperty::ROTATION) {
                    // A quaternion and its negative are the same rotation; flipping the sign on a
                    // negative dot product makes the blend take the short way round.
                    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
                    sign = dot < 0.0f ? -1.0f : 1.0f;
                }
                for (int c = 0; c < count; ++c) {
                    const auto k = static_cast<std::size_t>(c);
                    channel.value[k] = a[k] + (sign * b[k] - a[k]) * w;
                }
                // A linear mix of two unit quaternions is shorter than one, so its length is
                // restored; one of almost no length is left as it is to avoid dividing by zero.
                if (channel.binding.Kind() == AnimatedProperty::ROTATION) {
                    float length = 0.0f;
                    for (const float v : channel.value) {
                        length += v * v;
                    }
                    length = std::sqrt(length);
                    for (float& v : channel.value) {
                        v = length > 1e-6f ? v / length : v;
                    }
                }
            }
        }
        channel.binding.Write(channel.value.data());
    }
}

void Animator::Update(float deltaTime) {
    if (!enabled || !controller || !GetObject().ActiveInHierarchy()) {
        return;
    }
    // A fade is not interrupted by parameters: a trigger set meanwhile waits for the first Update
    // after the fade has ended.
    if (!inTransition) {
        CheckTransitions();
    }
    const int before = current.state;
    Advance(current, deltaTime);
    // An event fired just above may have called Play, in which case there is no fade left to
    // advance. Otherwise both states run, and both fire their events.
    if (inTransition && current.state == before) {
        Advance(next, deltaTime);
        transitionTime += deltaTime;
        if (transitionTime >= transitionDuration) {
            // The clock and event mark carry over, so after a 0.25 s fade at normal speed the
            // target goes on from about 0.25 s without repeating its early events.
            current = next;
            inTransition = false;
        }
    }
    Apply();
}

}  // namespace engine
