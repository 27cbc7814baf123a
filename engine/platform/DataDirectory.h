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
    /// Makes files written there last: in the browser they are copied to its persistent storage
    /// (IndexedDB) in the background; elsewhere the file system keeps them and this does nothing.
    static void Flush();
};

}  // namespace engine
