#pragma once
// The shared, read-only description of a state machine: parameters, clips, states and the transitions
// between them. Loaded once per file (process-wide cache) from an animator controller file under
// assets/ and shared by every Animator that names it.
//
// {"parameters": [{"name": "state", "type": "int" | "float" | "trigger", "default": 0}, ...],
//  "clips": {"goIn": <clip, AnimationClip.h>, ...},
//  "states": [{"name": "idle"}, {"name": "in", "clip": "goIn", "speed": 1, "speedParameter": "animSpeed"}],
//  "defaultState": "idle" (else the first state),
//  "transitions": [{"from": "idle" | "*" (any state), "to": "in", "blend": 0.25 (s),
//                   "exitTime": 1.0 (optional: once the clip has played that many times its length),
//                   "toSelf": false (any-state transitions only),
//                   "conditions": [{"parameter": "state", "mode": "equals" | "notEquals" | "greater" |
//                                   "less", "value": 1}, {"parameter": "click"} (a trigger)]}]}

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class ParameterType { INT, FLOAT, TRIGGER };

struct AnimatorParameter {
    std::string name;
    int hash = 0;  ///< Animator::StringToHash(name)
    ParameterType type = ParameterType::INT;
    float defaultValue = 0.0f;
};

enum class ConditionMode { EQUALS, NOT_EQUALS, GREATER, LESS, TRIGGER };

struct TransitionCondition {
    int parameter = 0;  ///< index into the parameters
    ConditionMode mode = ConditionMode::TRIGGER;
    float value = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  ///< state index; -1 = any state
    int to = 0;
    float blend = 0.0f;      ///< cross-fade, s
    float exitTime = -1.0f;  ///< normalised time the source must reach; < 0 = none
    bool toSelf = false;
    std::vector<TransitionCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int clip = -1;  ///< index into the clips; -1 = plays nothing
    float speed = 1.0f;
    int speedParameter = -1;  ///< float parameter that multiplies speed; -1 = none
};

class AnimatorController {
public:
    std::string file;  ///< where it was read from (for messages)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  ///< any-state ones first, then in file order
    int defaultState = 0;

    /// Reads a controller; throws std::runtime_error naming file and what is wrong.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json,
                                                              const std::string& file);
    /// Reads the file at an assets/ path once and shares it; throws std::runtime_error.
    static std::shared_ptr<const AnimatorController> Load(const std::string& assetPath);

    /// Index of a parameter by hash or -1.
    int FindParameter(int hash) const;
};

}  // namespace engine
