/*
 * Answers the game's system requests from one process-wide State, backed by environment variables,
 * SDL and a small id file. Language lookups pass through LanguageCode, so each source yields the
 * same short form. The device id is read or created once per data directory, then served from
 * memory. Quitting only sets a flag, which stays set until ResetQuit().
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace engine {
namespace {

constexpr const char* DEVICE_ID_FILE = "device-id.txt";

struct State {
    std::string languageOverride;
    bool quit = false;
    bool awake = false;
    std::string idDirectory;  // the data directory the cached id belongs to
    std::string id;
};

State& Current() {
    static State state;
    return state;
}

// "pl_PL.UTF-8" -> "pl"; locales that name no language ("C", "POSIX") give "".
std::string LanguageCode(const char* locale) {
    std::string code;
    for (const char* c = locale; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    // Length decides: "pl" has 2 letters and passes, "POSIX" has 5 and is dropped.
    return code.size() == 2 || code.size() == 3 ? code : std::string();
}

bool IsDeviceId(const std::string& text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string RandomId() {
    std::random_device source;  // the OS's random source; no hardware identity involved
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Zero padding keeps each part at 8 digits (0x1f gives "0000001f"), so four parts always
        // make the 32 that IsDeviceId demands.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        id += part;
    }
    return id;
}

std::string ReadId(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    // A missing, cut or edited file gives an empty string, which makes the caller create a new id.
    return IsDeviceId(text) ? text : std::string();
}

void WriteId(const std::filesystem::path& path, const std::string& id) {
    // Written beside the target and then renamed over it, so a failed write leaves no half-written
    // id under the real name. The inner block closes the stream before the rename.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) {
            Log::Error("device id not saved: cannot write " + temp.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        Log::Error("device id not saved: " + error.message());
        return;
    }
    DataDirectory::Flush();
}

}  // namespace

std::string Platform::SystemLanguage() {
    if (!Current().languageOverride.empty()) {
        return Current().languageOverride;
    }
    // A value without a usable code, such as "C", is passed over and the system's list decides.
    if (const char* env = std::getenv("KORVANE_LANGUAGE"); env && !LanguageCode(env).empty()) {
        return LanguageCode(env);
    }
    std::string code = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first, most preferred entry is looked at.
        if (locales[0].language) {
            code = LanguageCode(locales[0].language);
        }
        SDL_free(locales);
    }
    return code.empty() ? "en" : code;
}

void Platform::OverrideSystemLanguage(const std::string& code) {
    Current().languageOverride = LanguageCode(code.c_str());
}

std::string Platform::DeviceUniqueIdentifier() {
    State& state = Current();
    const std::string& directory = DataDirectory::Get();
    // The cache is tied to its directory, so after DataDirectory::Set() the other directory's id
    // is used.
    if (state.idDirectory == directory && !state.id.empty()) {
        return state.id;
    }
    std::filesystem::path path = std::filesystem::path(directory) / DEVICE_ID_FILE;
    std::string id = ReadId(path);
    if (id.empty()) {
        id = RandomId();
        WriteId(path, id);
    }
    // Cached even if saving failed, so the id stays the same for this run.
    state.idDirectory = directory;
    state.id = id;
    return id;
}

void Platform::KeepScreenAwake(bool awake) {
    // Stored even without SDL video, so ScreenKeptAwake() also answers in headless runs.
    Current().awake = awake;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (awake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

bool Platform::ScreenKeptAwake() {
    return Current().awake;
}

void Platform::Quit() {
    Current().quit = true;
}

bool Platform::QuitRequested() {
    return Current().quit;
}

void Platform::ResetQuit() {
    Current().quit = false;
}

}  // namespace engine
