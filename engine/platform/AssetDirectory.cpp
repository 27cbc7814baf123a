/*
 * Holds one process-wide directory string, worked out at the first read, and puts it in front of
 * relative paths.
 */
#include "engine/platform/AssetDirectory.h"

#include <cstdlib>

namespace engine {
namespace {

std::string& Current() {
    static std::string directory;
    return directory;
}

}  // namespace

const std::string& AssetDirectory::Get() {
    if (Current().empty()) {
        const char* env = std::getenv("KORVANE_ASSETS");
        // An empty variable counts as unset. Set("") makes the next Get() choose the default
        // again.
        Current() = env && *env ? env : KORVANE_SOURCE_DIR "/assets";
    }
    return Current();
}

void AssetDirectory::Set(const std::string& path) {
    Current() = path;
}

std::string AssetDirectory::Resolve(const std::string& relativePath) {
    if (!relativePath.empty() && relativePath.front() == '/') {
        return relativePath;
    }
    return Get() + "/" + relativePath;
}

}  // namespace engine
