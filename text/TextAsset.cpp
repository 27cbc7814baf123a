/*
 * Loads text files and keeps each one, keyed by its resolved path, for the rest of the process, so
 * a file changed on disk later is not read again. Load turns an asset path into a file path and
 * hands it to LoadFile, which does the lookup, the reading and the numbering.
 */
#include "text/TextAsset.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/platform/AssetDirectory.h"
#include "persistence/SafeFile.h"

namespace {

struct Loaded {
    std::map<std::string, std::shared_ptr<const TextAsset>> byPath;
    std::int32_t nextIdentity = 1;
};

Loaded& Assets() {
    static Loaded loaded;
    return loaded;
}

}  // namespace

std::shared_ptr<const TextAsset> TextAsset::Load(const std::string& relativePath) {
    return LoadFile(engine::AssetDirectory::Resolve(relativePath));
}

std::shared_ptr<const TextAsset> TextAsset::LoadFile(const std::string& path) {
    std::error_code code;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, code);
    // Spellings such as dir/./menu.csv and dir/menu.csv become one key; if resolving fails, the
    // path as given is used.
    std::string key = code ? path : canonical.string();
    Loaded& assets = Assets();
    if (auto found = assets.byPath.find(key); found != assets.byPath.end()) {
        return found->second;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A failure is not remembered, so a later call tries the file again.
    if (!SafeFile::Read(key, bytes, error)) {
        engine::Log::Error("Text asset not loaded " + error);
        return nullptr;
    }
    std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    auto asset = std::make_shared<const TextAsset>(
        assets.nextIdentity++, std::filesystem::path(key).stem().string(), engine::Utf16::FromUtf8(utf8));
    assets.byPath.emplace(key, asset);
    return asset;
}
