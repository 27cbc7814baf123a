/*
 * Saves a recorded input session as a line-based text file and loads it back under strict checks.
 * The file holds a header with the version, the settings, a frame count, then each frame line
 * followed by its events, and a closing end line. WriteEvent and ReadEvent mirror each other, so a
 * new event kind or field has to be added to both. Load refuses anything out of order, malformed
 * or cut short, and names the line.
 */
#include "engine/input/InputRecording.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr const char* MAGIC = "korvane-input";
constexpr int VERSION = 1;

// Indexed by the Key value, so the order must match the enum. Files hold these names rather than
// numbers; renaming one makes older recordings that use it unreadable.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> KEY_NAMES = {
    "LeftShift", "Z",       "RightShift", "Slash",    "Space",    "Return",     "N",
    "Escape",    "PadLeft", "PadRight",   "PadNudge", "PadBack",  "DeviceBack", "Up",
    "Down",      "Left",    "Right",      "DpadUp",   "DpadDown", "DpadLeft",   "DpadRight",
};
// Entries left out at the end would be null, so this catches a key added without a name, though
// not two names in the wrong order.
static_assert(KEY_NAMES.back() != nullptr, "every key needs its name in recordings");

// Nine significant digits are enough to read back exactly the same float: 0.1f is written as
// 0.100000001.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The whole word must be a finite number: "1.5x" leaves text unread, and "nan" or "1e50" (too
// large for a float) fails the isfinite test.
bool ReadFloat(std::istringstream& in, float& value) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(value);
}

bool ReadInt(std::istringstream& in, std::int64_t& value) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return !word.empty() && end == word.c_str() + word.size();
}

// Skips white space before looking, so trailing blanks or a carriage return are accepted. It takes
// a word from the stream if there is one, so it has to be the last check on a line.
bool AtLineEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

void WriteEvent(std::ostream& out, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            out << "down " << e.source << ' ' << Number(e.x) << ' ' << Number(e.y);
            break;
        case InputEvent::Kind::PointerMove:
            out << "move " << e.source << ' ' << Number(e.x) << ' ' << Number(e.y);
            break;
        case InputEvent::Kind::PointerUp:
            out << "up " << e.source;
            break;
        case InputEvent::Kind::PointerCancel:
            out << "cancel " << e.source;
            break;
        case InputEvent::Kind::KeyDown:
            out << "keydown " << InputRecording::KeyName(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            out << "keyup " << InputRecording::KeyName(e.key);
            break;
        case InputEvent::Kind::Acceleration:
            out << "accel " << Number(e.x) << ' ' << Number(e.y) << ' ' << Number(e.z) << ' '
                << Number(e.deltaTime);
            break;
        case InputEvent::Kind::Focus:
            out << "focus " << (e.focused ? 1 : 0);
            break;
    }
    out << '\n';
}

// Parses one event line after its word; false when the line is malformed.
bool ReadEvent(const std::string& word, std::istringstream& in, InputEvent& e) {
    // Only the fields that the kind uses are set; the rest keep the values the caller passed in,
    // so e should start out default-made.
    std::int64_t source = 0;
    if (word == "down" || word == "move") {
        e.kind = word == "down" ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerMove;
        if (!ReadInt(in, source) || !ReadFloat(in, e.x) || !ReadFloat(in, e.y)) {
            return false;
        }
        e.source = source;
    } else if (word == "up" || word == "cancel") {
        e.kind = word == "up" ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerCancel;
        if (!ReadInt(in, source)) {
            return false;
        }
        e.source = source;
    } else if (word == "keydown" || word == "keyup") {
        e.kind = word == "keydown" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        std::string name;
        if (!(in >> name) || !InputRecording::KeyFromName(name, e.key)) {
            return false;
        }
    } else if (word == "accel") {
        e.kind = InputEvent::Kind::Acceleration;
        if (!ReadFloat(in, e.x) || !ReadFloat(in, e.y) || !ReadFloat(in, e.z) ||
            !ReadFloat(in, e.deltaTime)) {
            return false;
        }
    } else if (word == "focus") {
        e.kind = InputEvent::Kind::Focus;
        std::int64_t focused = 0;
        if (!ReadInt(in, focused) || (focused != 0 && focused != 1)) {
            return false;
        }
        e.focused = focused == 1;
    } else {
        return false;
    }
    return AtLineEnd(in);
}

}  // namespace

// A value outside the table gives "?", which KeyFromName does not find.
const char* InputRecording::KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < KEY_NAMES.size() ? KEY_NAMES[index] : "?";
}

bool InputRecording::KeyFromName(const std::string& name, Key& key) {
    for (std::size_t i = 0; i < KEY_NAMES.size(); ++i) {
        if (name == KEY_NAMES[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

// The first entry wins if a name occurs twice, since Load keeps duplicates in file order.
std::string InputRecording::Setting(const std::string& name, const std::string& fallback) const {
    for (const auto& [key, value] : settings) {
        if (key == name) {
            return value;
        }
    }
    return fallback;
}

// Overwrites an existing file. Settings go before the frame count because Load takes none after
// it.
bool InputRecording::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    out << MAGIC << ' ' << VERSION << '\n';
    for (const auto& [name, value] : settings) {
        // Load reads exactly one word for the name and one for the value, so neither may be empty
        // or contain white space.
        out << "set " << name << ' ' << value << '\n';
    }
    out << "frames " << frames.size() << '\n';
    for (const Frame& frame : frames) {
        out << "frame " << Number(frame.deltaTime) << ' ' << frame.screenWidth << ' ' << frame.screenHeight
            << '\n';
        for (const InputEvent& event : frame.events) {
            WriteEvent(out, event);
        }
    }
    out << "end\n";
    // Closing flushes the last output, and a stream that has failed stays failed, so the single
    // test after it covers opening, writing and closing.
    out.close();
    if (!out) {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

// A file that cannot be opened leaves the recording as it was. After a later failure it holds
// whatever was read up to the bad line, so use the contents only when this returns true.
bool InputRecording::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open the recording " + path;
        return false;
    }
    settings.clear();
    frames.clear();
    std::string line;
    int lineNumber = 0;
    // Returns false so that callers can report and leave in one statement; it captures lineNumber
    // by reference and so names the current line.
    auto fail = [&](const std::string& why) {
        error = "recording " + path + " line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    // Stays -1 until the "frames" line is read, which also enforces the order: settings need it
    // negative, frames need it set, and a second count is refused.
    std::int64_t expected = -1;
    bool ended = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) {
            return fail("empty line");
        }
        if (ended) {
            return fail("text after the end");
        }
        if (lineNumber == 1) {
            std::int64_t version = 0;
            if (word != MAGIC || !ReadInt(words, version) || !AtLineEnd(words)) {
                return fail("not a korvane input recording");
            }
            if (version != VERSION) {
                return fail("unknown version " + std::to_string(version));
            }
            continue;
        }
        if (word == "set") {
            std::string name, value;
            if (expected >= 0 || !(words >> name >> value) || !AtLineEnd(words)) {
                return fail("bad setting");
            }
            settings.emplace_back(name, value);
        } else if (word == "frames") {
            if (expected >= 0 || !ReadInt(words, expected) || expected < 0 || !AtLineEnd(words)) {
                return fail("bad frame count");
            }
        } else if (word == "frame") {
            Frame frame;
            std::int64_t width = 0, height = 0;
            // The size limits are checked while the values are still 64-bit, so the casts to int
            // below cannot change them.
            if (expected < 0 || !ReadFloat(words, frame.deltaTime) || frame.deltaTime < 0 ||
                !ReadInt(words, width) || !ReadInt(words, height) || width < 1 || height < 1 ||
                width > 16384 || height > 16384 || !AtLineEnd(words)) {
                return fail("bad frame");
            }
            frame.screenWidth = static_cast<int>(width);
            frame.screenHeight = static_cast<int>(height);
            frames.push_back(std::move(frame));
        } else if (word == "end") {
            if (!AtLineEnd(words)) {
                return fail("bad end");
            }
            ended = true;
        } else {
            InputEvent event;
            // Any other word has to be an event, and it belongs to the latest frame, so one that
            // comes before the first frame is refused.
            if (frames.empty() || !ReadEvent(word, words, event)) {
                return fail("bad event '" + line + "'");
            }
            frames.back().events.push_back(event);
        }
    }
    if (lineNumber == 0) {
        return fail("empty file");
    }
    // Without the end line, a file cut off between two lines could pass for a complete one.
    if (!ended) {
        return fail("cut short (no end line)");
    }
    // Also catches a file with no "frames" line: expected is still -1 then, which no size equals.
    if (static_cast<std::int64_t>(frames.size()) != expected) {
        return fail("holds " + std::to_string(frames.size()) + " frames, its header says " +
                    std::to_string(expected));
    }
    return true;
}

}  // namespace engine
