/*
 * Reads a timeline from JSON into tracks of curves and a list of signals sorted by frame, working
 * out the total length on the way. Load caches the result by path for the life of the process.
 * Check tries the asset against a given object ahead of playback, using the same look-ups that the
 * player uses when it binds.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/anim/AnimationAsset.h"
#include "engine/anim/PropertyBinding.h"
#include "engine/core/Object.h"

namespace engine {
namespace {
using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
    throw std::runtime_error(file + ": " + what);
}
}  // namespace

std::shared_ptr<const Timeline> Timeline::FromJson(const Json& json, const std::string& file) {
    auto timeline = std::make_shared<Timeline>();
    timeline->file = file;
    try {
        timeline->frameRate = json.value("frameRate", 30.0f);
        // Written as a negated comparison so that NaN is refused as well. The rate is a divisor
        // below.
        if (!(timeline->frameRate > 0.0f)) {
            Fail(file, "\"frameRate\" must be above 0");
        }
        for (const Json& entry : json.value("tracks", Json::array())) {
            TimelineTrack track;
            track.name = entry.value("name", std::string());
            for (const Json& curve : entry.value("curves", Json::array())) {
                track.curves.push_back(
                    AnimationClip::ReadCurve(file + ": track \"" + track.name + "\"", curve));
                // The length grows to the latest curve end or signal time seen so far.
                timeline->duration = std::max(timeline->duration, track.curves.back().curve.EndTime());
            }
            timeline->tracks.push_back(std::move(track));
        }
        for (const Json& entry : json.value("signals", Json::array())) {
            TimelineSignal signal;
            signal.frame = entry.at("frame").get<int>();
            // Frame 90 at 30 frames per second is 3 s.
            signal.time = static_cast<float>(signal.frame) / timeline->frameRate;
            signal.function = entry.at("function").get<std::string>();
            signal.argument.intValue = entry.value("int", 0);
            signal.argument.floatValue = entry.value("float", 0.0f);
            signal.argument.stringValue = entry.value("string", std::string());
            timeline->duration = std::max(timeline->duration, signal.time);
            timeline->signals.push_back(std::move(signal));
        }
        // Signals fire in list order, and a stable sort keeps those on the same frame in the order
        // the file gives them.
        std::stable_sort(timeline->signals.begin(), timeline->signals.end(),
                         [](const TimelineSignal& a, const TimelineSignal& b) { return a.frame < b.frame; });
        // An explicit length replaces the computed one even when it is shorter: 3150 frames at 30
        // per second make 105 s. Playback stops or wraps there, so signals marked later are not
        // reached.
        if (json.contains("frames")) {
            timeline->duration = json["frames"].get<float>() / timeline->frameRate;
        }
    } catch (const Json::exception& e) {
        Fail(file, e.what());
    }
    return timeline;
}

// The entry is stored after parsing, so a failed read leaves nothing in the cache.
std::shared_ptr<const Timeline> Timeline::Load(const std::string& assetPath) {
    static std::map<std::string, std::shared_ptr<const Timeline>> cache;
    auto it = cache.find(assetPath);
    if (it != cache.end()) {
        return it->second;
    }
    auto timeline = FromJson(ReadAnimationJson(assetPath), assetPath);
    cache[assetPath] = timeline;
    return timeline;
}

// The bindings are thrown away; Bind is called for the exceptions it raises. The first problem
// found ends the check.
void Timeline::Check(Object& player) const {
    for (const TimelineTrack& track : tracks) {
        for (const ClipCurve& curve : track.curves) {
            PropertyBinding::Bind(player, curve, file + ": track \"" + track.name + "\"");
        }
    }
    for (const TimelineSignal& signal : signals) {
        if (FindMethod(player, signal.function).method == nullptr) {
            Fail(file, "signal at frame " + std::to_string(signal.frame) + " calls \"" + signal.function +
                           "\", which no component of \"" + player.Path() + "\" has");
        }
    }
}

}  // namespace engine
