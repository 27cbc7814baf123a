#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::string& Current() {
    static std::string directory;
    return directory;
}

std::string DefaultDirectory() {
#ifdef __EMSCRIPTEN__
    return "/korvane-data";  // the page mounts the browser's IndexedDB there before the game starts
#else
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/korvane";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/korvane";
    }
    return "./korvane-data";
#endif
}

}  // namespace

const std::string& DataDirectory::Get() {
    if (Current().empty()) {
        Set(DefaultDirectory());
    }
    return Current();
}

void DataDirectory::Set(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    std::error_code error;
    std::filesystem::create_directories(trimmed, error);  // a failure shows later as a file error
    Current() = trimmed;
}

void DataDirectory::Flush() {
#ifdef __EMSCRIPTEN__
    // Written files live in memory until the page copies them to IndexedDB (tools/web/page.js).
    EM_ASM({
        if (typeof Module.korvaneFlushData == "function")
            Module.korvaneFlushData();
    });
#endif
}

}  // namespace engine
