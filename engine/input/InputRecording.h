#pragma once
// A recording of a run's input: a few header settings and, for every frame, its frame time, the
// screen size and the raw input events fed before it. Written and read as a line-based text file
// (the format is in the README); floats keep nine significant digits, so every value reads back
// bit for bit.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct InputRecording {
    struct Frame {
        float deltaTime = 0;                    ///< the frame's time, s
        int screenWidth = 0, screenHeight = 0;  ///< pixels
        std::vector<InputEvent> events;         ///< fed before the frame, in order
    };

    /// Name and value of each setting the run was made with ("seed" "1"), in order.
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<Frame> frames;

    /// The value of a setting, or fallback when it is not there.
    std::string Setting(const std::string& name, const std::string& fallback = "") const;

    /// Writes the file; false with a one-line error when it cannot be written.
    bool Save(const std::string& path, std::string& error) const;
    /// Reads a file; false with a one-line error naming the file and line of the first fault.
    bool Load(const std::string& path, std::string& error);

    /// The name a recording gives a key ("RightShift"), and back; false for an unknown name.
    static const char* KeyName(Key key);
    static bool KeyFromName(const std::string& name, Key& key);
};

}  // namespace engine
