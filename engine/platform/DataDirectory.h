#pragma once
// The app's private, persistent data directory, where config.dat, save.dat and highscores.dat live.

#include <string>

namespace engine {

class DataDirectory {
public:
    /// The directory, created on first use. Default: $XDG_DATA_HOME/korvane or ~/.local/share/korvane.
    static const std::string& Get();
    /// Overrides the directory (the --data-dir flag, tests); created if missing.
    static void Set(const std::string& path);
};

}  // namespace engine
