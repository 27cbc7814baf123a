#pragma once
// The one OpenAL device and context. Opened by the frame runner (never in headless mode); when it
// cannot open, one line is logged and every sound call becomes a silent no-op.

#include <string>

namespace engine {

class AudioDevice {
public:
    /// Opens the named device (empty: the default one); false, with one log line, on failure.
    static bool Open(const std::string& deviceName = "");
    /// Whether a device and context are open and sounds reach OpenAL.
    static bool IsAvailable();
    /// Releases every source and buffer, then the context and the device.
    static void Close();
    /// Counts devices opened so far: OpenAL objects of an older device are stale.
    static int Generation();
};

}  // namespace engine
