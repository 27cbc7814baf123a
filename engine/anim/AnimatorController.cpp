/*
 * Builds a shared, immutable controller from JSON, turning each name a state or transition refers
 * to into an index so that playback needs no string look-ups. The sections are read in dependency
 * order: parameters and clips, then the states that refer to them, then the default state and the
 * transitions. Errors raised while reading reach the caller as a std::runtime_error whose text
 * starts with the file. Load puts a process-wide cache keyed by path in front of this.
 */
#include "engine/anim/AnimatorController.h"

#include <map>
#include <stdexcept>

#include "engine/anim/AnimationAsset.h"
#include "engine/anim/Animator.h"

namespace engine {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
    throw std::runtime_error(file + ": " + what);
}

// Searches in list order, so the first of two states with the same name wins. Fail does not
// return, which is why nothing follows it here.
int IndexOfState(const AnimatorController& controller, const std::string& name, const std::string& file) {
    for (std::size_t i = 0; i < controller.states.size(); ++i) {
        if (controller.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    Fail(file, "no state \"" + name + "\"");
}

// Compares hashes rather than text, the same way FindParameter serves callers that hold only a
// hash. The result is a valid index into parameters, so callers use it without a check.
int IndexOfParameter(const AnimatorController& controller, const std::string& name, const std::string& file) {
    const int index = controller.FindParameter(Animator::StringToHash(name));
    if (index < 0) {
        Fail(file, "no parameter \"" + name + "\"");
    }
    return index;
}

ConditionMode ReadMode(const std::string& mode, const std::string& file) {
    static const std::map<std::string, ConditionMode> modes = {{"equals", ConditionMode::EQUALS},
                                                               {"notEquals", ConditionMode::NOT_EQUALS},
                                                               {"greater", ConditionMode::GREATER},
                                                               {"less", ConditionMode::LESS},
                                                               {"trigger", ConditionMode::TRIGGER}};
    auto it = modes.find(mode);
    if (it == modes.end()) {
        Fail(file, "condition mode \"" + mode + "\" is not equals, notEquals, greater, less or trigger");
    }
    return it->second;
}

// Needs the parameters and states to be filled already, because it stores indices into both. The
// transition is appended only after its last check has passed.
void ReadTransition(AnimatorController& controller, const Json& json, const std::string& file) {
    AnimatorTransition transition;
    const std::string from = json.value("from", std::string("*"));
    // A missing "from" means the same as "*". Both are stored as -1, which no state index can
    // equal.
    transition.from = from == "*" ? -1 : IndexOfState(controller, from, file);
    transition.to = IndexOfState(controller, json.at("to").get<std::string>(), file);
    transition.blend = json.value("blend", 0.0f);
    transition.exitTime = json.value("exitTime", -1.0f);
    transition.toSelf = json.value("toSelf", false);
    for (const Json& entry : json.value("conditions", Json::array())) {
        TransitionCondition condition;
        condition.parameter = IndexOfParameter(controller, entry.at("parameter").get<std::string>(), file);
        // The parameter's type picks the default mode: {"parameter": "click"} on a trigger becomes
        // TRIGGER, while an int or float without a mode is compared with EQUALS, against 0 if
        // "value" is missing too.
        const bool trigger = controller.parameters[static_cast<std::size_t>(condition.parameter)].type ==
                             ParameterType::TRIGGER;
        condition.mode = ReadMode(entry.value("mode", std::string(trigger ? "trigger" : "equals")), file);
        // Type and mode must agree in both directions: "greater" on a trigger fails, and so does
        // "trigger" on an int.
        if (trigger != (condition.mode == ConditionMode::TRIGGER)) {
            Fail(file, "parameter \"" + entry.at("parameter").get<std::string>() +
                           "\": triggers take no mode, numbers need one");
        }
        condition.value = entry.value("value", 0.0f);
        transition.conditions.push_back(condition);
    }
    // Nothing would hold such a transition back. An exit time of 0 counts as given, since only
    // negative values mean none.
    if (transition.conditions.empty() && transition.exitTime < 0.0f) {
        Fail(file, "a transition to \"" + controller.states[static_cast<std::size_t>(transition.to)].name +
                       "\" needs conditions or an exit time");
    }
    controller.transitions.push_back(std::move(transition));
}

}  // namespace

int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The object stays mutable while it is filled here and becomes const on return, which is what lets
// many animators share it.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& json,
                                                                       const std::string& file) {
    auto controller = std::make_shared<AnimatorController>();
    controller->file = file;
    try {
        for (const Json& entry : json.value("parameters", Json::array())) {
            AnimatorParameter parameter;
            parameter.name = entry.at("name").get<std::string>();
            parameter.hash = Animator::StringToHash(parameter.name);
            const std::string type = entry.value("type", std::string("int"));
            if (type == "int") {
                parameter.type = ParameterType::INT;
            } else if (type == "float") {
                parameter.type = ParameterType::FLOAT;
            } else if (type == "trigger") {
                parameter.type = ParameterType::TRIGGER;
            } else {
                Fail(file, "parameter \"" + parameter.name + "\": type \"" + type +
                               "\" is not int, float or trigger");
            }
            parameter.defaultValue = entry.value("default", 0.0f);
            controller->parameters.push_back(std::move(parameter));
        }
        std::map<std::string, int> clipIndex;
        // The named copy keeps the JSON alive for the loop: items() only refers to its object, and
        // a temporary from value() could be gone before the first step.
        const Json clips = json.value("clips", Json::object());
        for (const auto& [name, clip] : clips.items()) {
            // The size before the push is the index the clip is about to get. The JSON object
            // iterates by sorted key, so "goOut" followed by "goIn" in the file gives goIn index 0
            // and goOut index 1.
            clipIndex[name] = static_cast<int>(controller->clips.size());
            controller->clips.push_back(AnimationClip::FromJson(name, clip));
        }
        // A missing "states" throws from at(), while an empty list gets through the loop and is
        // caught by the check after it.
        for (const Json& entry : json.at("states")) {
            AnimatorState state;
            state.name = entry.at("name").get<std::string>();
            // The test has to come first, because operator[] on a const JSON object must not be
            // given an absent key. Without a clip the index stays -1.
            if (entry.contains("clip")) {
                const std::string clip = entry["clip"].get<std::string>();
                auto it = clipIndex.find(clip);
                if (it == clipIndex.end()) {
                    Fail(file, "state \"" + state.name + "\" plays a clip \"" + clip +
                                   "\" that is not in \"clips\"");
                }
                state.clip = it->second;
            }
            state.speed = entry.value("speed", 1.0f);
            if (entry.contains("speedParameter")) {
                state.speedParameter =
                    IndexOfParameter(*controller, entry["speedParameter"].get<std::string>(), file);
            }
            controller->states.push_back(std::move(state));
        }
        if (controller->states.empty()) {
            Fail(file, "a controller needs at least one state");
        }
        if (json.contains("defaultState")) {
            controller->defaultState =
                IndexOfState(*controller, json["defaultState"].get<std::string>(), file);
        }
        const Json transitions = json.value("transitions", Json::array());
        // Two passes put the any-state transitions first and keep file order within each group:
        // idle to in, * to out, in to idle is stored as * to out, idle to in, in to idle.
        for (const bool anyState : {true, false}) {
            for (const Json& entry : transitions) {
                if ((entry.value("from", std::string("*")) == "*") == anyState) {
                    ReadTransition(*controller, entry, file);
                }
            }
        }
    } catch (const Json::exception& e) {
        // JSON exceptions do not derive from std::runtime_error, so they need this handler of
        // their own. What Fail throws here leaves the function without entering the handler below.
        Fail(file, e.what());
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // Tests whether the message already starts with the file. Errors from Fail do and are
        // rethrown unchanged; one raised deeper, such as while reading a clip, may not and gets
        // the prefix added once.
        if (what.rfind(file, 0) == 0) {
            throw;
        }
        Fail(file, what);
    }
    return controller;
}

// The cache holds a strong reference, so a loaded controller lives until the process ends. An
// entry is stored only after a successful read, so a path that failed is read again on the next
// call.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    auto it = cache.find(assetPath);
    if (it != cache.end()) {
        return it->second;
    }
    auto controller = FromJson(ReadAnimationJson(assetPath), assetPath);
    cache[assetPath] = controller;
    return controller;
}

}  // namespace engine
