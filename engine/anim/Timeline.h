#pragma once
// A recorded sequence: tracks of keyframed motion for the player's object and its descendants, and
// signals at marked frames that call a method of the player's object's components by name. Loaded
// once per file (process-wide cache) from a timeline file under assets/ and played by TimelinePlayer.
//
// {"frameRate": 30, "frames": 3150 (the length; else the last key or signal),
//  "tracks": [{"name": "camera", "curves": [<curve, AnimationClip.h>, ...]}],
//  "signals": [{"frame": 90, "function": "Tutorial", "int": 90}, ...]}

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Object;

struct TimelineTrack {
    std::string name;
    std::vector<ClipCurve> curves;
};

struct TimelineSignal {
    int frame = 0;
    float time = 0.0f;  ///< s: frame / frameRate
    std::string function;
    EventArgument argument;
};

class Timeline {
public:
    std::string file;
    float frameRate = 30.0f;  ///< frames per second of the signal marks
    float duration = 0.0f;    ///< s
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineSignal> signals;  ///< by frame

    /// Reads a timeline; throws std::runtime_error naming file and what is wrong.
    static std::shared_ptr<const Timeline> FromJson(const nlohmann::json& json, const std::string& file);
    /// Reads the file at an assets/ path once and shares it; throws std::runtime_error.
    static std::shared_ptr<const Timeline> Load(const std::string& assetPath);

    /// Checks that every track's objects and fields exist under player and every signal's method is
    /// on one of player's components; throws std::runtime_error naming the track or signal.
    void Check(Object& player) const;
};

}  // namespace engine
