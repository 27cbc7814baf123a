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
#ifdef __EMSCRIPTEN__
        const char* fallback = "/assets";  // the page preloads them there
#else
        const char* fallback = KORVANE_SOURCE_DIR "/assets";
#endif
        Current() = env && *env ? env : fallback;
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
