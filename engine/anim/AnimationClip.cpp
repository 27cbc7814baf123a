/*
 * Builds an animation clip from JSON. FromJson hands each curve to ReadCurve, which derives the
 * kind of property from its name and then has ReadKey turn every key into plain floats under that
 * kind's rules; ReadEvents collects the timed calls. The checks made here throw std::runtime_error
 * with a text that starts with the owner passed in, so the message leads back to the clip and
 * curve.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/math/Euler.h"

namespace engine {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& owner, const std::string& what) {
    throw std::runtime_error(owner + ": " + what);
}

// A curve that does not name an interpolation is linear. A misspelt name fails instead of falling
// back to that default.
Interpolation ReadInterpolation(const std::string& owner, const Json& json) {
    const std::string name = json.value("interpolation", std::string("linear"));
    if (name == "step") {
        return Interpolation::STEP;
    }
    if (name == "linear") {
        return Interpolation::LINEAR;
    }
    if (name == "smooth") {
        return Interpolation::SMOOTH;
    }
    Fail(owner, "interpolation \"" + name + "\" is not step, linear or smooth");
}

// The number of floats a property takes, or 0 when the file decides (fields: checked at binding).
int ValueCount(AnimatedProperty kind) {
    switch (kind) {
        case AnimatedProperty::POSITION:
        case AnimatedProperty::SCALE:
        case AnimatedProperty::TARGET:
            return 3;
        case AnimatedProperty::ROTATION:
        case AnimatedProperty::MATERIAL_COLOR:
            return 4;
        case AnimatedProperty::ACTIVE:
            return 1;
        case AnimatedProperty::FIELD:
            return 0;
    }
    return 0;
}

// Reads one key as one to four floats. count is shared by all keys of a curve: it starts at 0, the
// first key sets it, and each later key must match it. That is the only size check a component
// field gets here, since its kind has no fixed number.
AnimationKey ReadKey(const std::string& owner, AnimatedProperty kind, const Json& json, int& count) {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number()) {
        Fail(owner, "a key is [time, value]");
    }
    AnimationKey key;
    key.time = json[0].get<float>();
    const Json& value = json[1];
    std::vector<float> numbers;
    if (value.is_number()) {
        numbers.push_back(value.get<float>());
    } else if (value.is_boolean()) {
        // Booleans are stored as 1 or 0, so an on/off key can be written either way.
        numbers.push_back(value.get<bool>() ? 1.0f : 0.0f);
    } else if (value.is_array() && !value.empty() && value.size() <= 4) {
        for (const Json& v : value) {
            if (!v.is_number()) {
                Fail(owner, "key values are numbers");
            }
            numbers.push_back(v.get<float>());
        }
    } else {
        Fail(owner, "a key value is a number or an array of 1-4 numbers");
    }
    if (kind == AnimatedProperty::ROTATION) {
        Quaternion q;
        if (numbers.size() == 3) {
            q = Euler::ToQuaternion(Vector3(numbers[0], numbers[1], numbers[2]));
        } else if (numbers.size() == 4) {
            q = glm::normalize(QuaternionXYZW(numbers[0], numbers[1], numbers[2], numbers[3]));
        } else {
            Fail(owner, "a rotation key is Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        }
        // From here on a rotation has four numbers, whichever form the file used. The conversion
        // has to come before the size check below, which would reject three Euler angles.
        numbers = {q.x, q.y, q.z, q.w};
    } else if (kind == AnimatedProperty::MATERIAL_COLOR && numbers.size() == 3) {
        // A colour without alpha becomes opaque. As this also precedes the size check, one curve
        // may mix keys of three and four numbers.
        numbers.push_back(1.0f);
    }
    const int expected = ValueCount(kind);
    const int got = static_cast<int>(numbers.size());
    // For a field whose first key is [0, [1, 2]], count becomes 2; a following key [1, 5] has one
    // number and fails with "expected 2".
    if ((expected != 0 && got != expected) || (count != 0 && got != count)) {
        Fail(owner, "key at " + std::to_string(key.time) + " s has " + std::to_string(got) +
                        " numbers, expected " + std::to_string(expected != 0 ? expected : count));
    }
    count = got;
    std::copy(numbers.begin(), numbers.end(), key.value.begin());
    return key;
}

}  // namespace

ClipCurve AnimationClip::ReadCurve(const std::string& owner, const Json& json) {
    if (!json.is_object()) {
        Fail(owner, "a curve is an object with \"property\" and \"keys\"");
    }
    ClipCurve curve;
    curve.path = json.value("path", std::string());
    curve.property = json.value("property", std::string());
    const std::string where = owner + ": curve \"" + curve.property + "\"";
    const std::string& p = curve.property;
    if (p == "position") {
        curve.kind = AnimatedProperty::POSITION;
    } else if (p == "rotation") {
        curve.kind = AnimatedProperty::ROTATION;
    } else if (p == "scale") {
        curve.kind = AnimatedProperty::SCALE;
    } else if (p == "target") {
        curve.kind = AnimatedProperty::TARGET;
    } else if (p == "active") {
        curve.kind = AnimatedProperty::ACTIVE;
    } else if (p.rfind("material.", 0) == 0 && p.size() > 9) {
        // The prefix "material." is nine characters long, so "material.tint" leaves "tint". This
        // test precedes the general dot test, which would otherwise take "material" for a
        // component type.
        curve.kind = AnimatedProperty::MATERIAL_COLOR;
        curve.component = p.substr(9);
    } else if (const std::size_t dot = p.find('.');
               dot != std::string::npos && dot > 0 && dot + 1 < p.size()) {
        // Splits at the first dot, with at least one character required on each side:
        // "Light.range.x" gives component "Light" and member "range.x". Whether they exist is not
        // checked here.
        curve.kind = AnimatedProperty::FIELD;
        curve.component = p.substr(0, dot);
        curve.member = p.substr(dot + 1);
    } else {
        Fail(where,
             "unknown property (position, rotation, scale, target, active, material.<colour>, "
             "<Type>.<field>)");
    }
    const auto keys = json.find("keys");
    if (keys == json.end() || !keys->is_array() || keys->empty()) {
        Fail(where, "needs \"keys\": [[time, value], ...]");
    }
    std::vector<AnimationKey> read;
    int count = 0;
    for (const Json& key : *keys) {
        read.push_back(ReadKey(where, curve.kind, key, count));
        // Only a step back in time is refused; two keys may share the same time.
        if (read.size() > 1 && read.back().time < read[read.size() - 2].time) {
            Fail(where, "keys must be in time order");
        }
    }
    // Read even for curves that are forced to step just below, so a wrong name is reported there
    // too.
    Interpolation interpolation = ReadInterpolation(where, json);
    if (curve.kind == AnimatedProperty::ACTIVE) {
        interpolation = Interpolation::STEP;  // an object is on or off, never halfway
    }
    curve.curve =
        AnimationCurve(std::move(read), count, interpolation, curve.kind == AnimatedProperty::ROTATION);
    return curve;
}

std::vector<ClipEvent> AnimationClip::ReadEvents(const std::string& owner, const Json& json) {
    std::vector<ClipEvent> events;
    if (!json.is_array()) {
        Fail(owner, "\"events\" is an array");
    }
    for (const Json& entry : json) {
        if (!entry.is_object() || !entry.contains("function") || !entry["function"].is_string()) {
            Fail(owner, "an event needs a \"function\" name");
        }
        ClipEvent event;
        event.function = entry["function"].get<std::string>();
        // A missing time means 0. Fetching it as JSON rather than as a float lets a value of the
        // wrong type reach the check below and get a message that names the event.
        const Json time = entry.value("time", Json(0.0));
        if (!time.is_number() || time.get<float>() < 0.0f) {
            Fail(owner, "event \"" + event.function + "\" needs a time of 0 s or more");
        }
        event.time = time.get<float>();
        if (entry.contains("int")) {
            event.argument.intValue = entry["int"].get<std::int32_t>();
        }
        if (entry.contains("float")) {
            event.argument.floatValue = entry["float"].get<float>();
        }
        if (entry.contains("string")) {
            event.argument.stringValue = entry["string"].get<std::string>();
        }
        events.push_back(std::move(event));
    }
    // Unlike keys, events may be listed in any order. The stable sort keeps the file's order for
    // events at the same time.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return events;
}

AnimationClip AnimationClip::FromJson(const std::string& clipName, const Json& json) {
    const std::string owner = "clip \"" + clipName + "\"";
    if (!json.is_object()) {
        Fail(owner, "a clip is an object with \"curves\" and \"events\"");
    }
    AnimationClip clip;
    clip.name = clipName;
    clip.loop = json.value("loop", false);
    if (const auto curves = json.find("curves"); curves != json.end()) {
        if (!curves->is_array()) {
            Fail(owner, "\"curves\" is an array");
        }
        for (const Json& curve : *curves) {
            clip.curves.push_back(ReadCurve(owner, curve));
            clip.length = std::max(clip.length, clip.curves.back().curve.EndTime());
        }
    }
    if (const auto events = json.find("events"); events != json.end()) {
        clip.events = ReadEvents(owner, *events);
        for (const ClipEvent& event : clip.events) {
            clip.length = std::max(clip.length, event.time);
        }
    }
    // Read last because it replaces the computed length, even with a shorter one: a curve ending
    // at 1.5 s and an event at 2 s still give a clip of 1 s if the file says 1. Nothing is
    // trimmed, so the later keys and events remain in the clip.
    if (const auto length = json.find("length"); length != json.end()) {
        if (!length->is_number() || length->get<float>() < 0.0f) {
            Fail(owner, "\"length\" is a number of seconds");
        }
        clip.length = length->get<float>();
    }
    return clip;
}

}  // namespace engine
