#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

std::string& Current() {
    static std::string directory;
    return directory;
}

std::string DefaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/korvane";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/korvane";
    }
    return "./korvane-data";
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

}  // namespace engine
