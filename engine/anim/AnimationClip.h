#pragma once
// A clip: curves that animate properties of an object and its descendants over time, and events at
// marked times that call a method of the animated object's components by name. Read from the
// "clips" of an animator controller file or from the tracks of a timeline file.
//
// A curve in JSON: {"path": "" (the animated object; "a/b" a descendant), "property": one of
//   "position" / "scale" [x, y, z] (local), "rotation" (local; Euler degrees [x, y, z] or [x, y, z, w]),
//   "target" [x, y, z] (a point in the parent's frame the object turns its +z to, up the world's up),
//   "active" (0 or 1), "material.<colour property>" [r, g, b, a] (the object's renderer only),
//   "<ComponentType>.<field>" (a registered number, bool, vector or colour field),
//   "interpolation": "step" / "linear" (default) / "smooth", "keys": [[time s, value], ...]}.
// An event: {"time": s, "function": "MethodName", and at most one of "int", "float", "string"}.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/ComponentMembers.h"

namespace engine {

enum class AnimatedProperty { POSITION, ROTATION, SCALE, TARGET, ACTIVE, MATERIAL_COLOR, FIELD };

struct ClipCurve {
    std::string path;      ///< the animated object, relative to the animator's ("" = itself)
    std::string property;  ///< as written in the file
    AnimatedProperty kind = AnimatedProperty::POSITION;
    std::string component;  ///< MATERIAL_COLOR: the colour property; FIELD: the component type name
    std::string member;     ///< FIELD: the field name
    AnimationCurve curve;
};

struct ClipEvent {
    float time = 0.0f;  ///< s from the start of the clip
    std::string function;
    EventArgument argument;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  ///< s; the last key's time unless the file gives "length"
    bool loop = false;    ///< wraps at its length; otherwise it holds its last frame
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  ///< by time

    /// Reads a clip; throws std::runtime_error naming the clip and what is wrong.
    static AnimationClip FromJson(const std::string& clipName, const nlohmann::json& json);
    /// Reads a list of events (clips and timelines share the form).
    static std::vector<ClipEvent> ReadEvents(const std::string& owner, const nlohmann::json& json);
    /// Reads one curve.
    static ClipCurve ReadCurve(const std::string& owner, const nlohmann::json& json);
};

}  // namespace engine
