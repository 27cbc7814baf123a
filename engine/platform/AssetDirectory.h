#pragma once
// Where the game's read-only content (assets/) lives. Scene files name clips, textures and data by paths
// relative to it ("audio/menuMusicSpeaker.ogg").

#include <string>

namespace engine {

class AssetDirectory {
public:
    /// The directory; default env KORVANE_ASSETS, else the source tree's assets/.
    static const std::string& Get();
    /// Overrides the directory (the --assets flag, tests).
    static void Set(const std::string& path);
    /// The full path of a file given relative to the directory; absolute paths are kept.
    static std::string Resolve(const std::string& relativePath);
};

}  // namespace engine
