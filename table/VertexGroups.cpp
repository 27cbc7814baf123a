/*
 * Fills a component's groups through a cache shared by the whole process. Load looks the asset up
 * by path and parses the file on a miss. Get runs Load itself when no map is held yet, so it works
 * ahead of Start. Later lookups go through the component's own pointer and need no cache entry.
 */
#include "table/VertexGroups.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/AssetDirectory.h"
#include "persistence/SafeFile.h"
#include "table/VertexGroupFile.h"

std::map<std::string, VertexGroups::Asset> VertexGroups::loadedGroups;

void VertexGroups::Load() {
    if (data.empty()) {
        engine::Log::Error("No binary data asset is loaded into " + GetObject().Name());
        return;
    }
    const std::string path = engine::AssetDirectory::Resolve(data);
    // Two spellings of one file, such as a/../b and b, share one key. If the path cannot be made
    // canonical, the resolved path serves as the key.
    std::error_code code;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, code);
    cacheKey = code ? path : canonical.string();
    if (auto found = loadedGroups.find(cacheKey); found != loadedGroups.end()) {
        groups = found->second.groups;
        complete = found->second.complete;
        return;
    }
    groups = std::make_shared<GroupMap>();
    // The entry goes in before the file is read, so a broken asset is cached too, with complete
    // false, and the next component does not read it again.
    Asset& asset = loadedGroups[cacheKey];
    asset.groups = groups;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::uintmax_t size = std::filesystem::file_size(cacheKey, code);
    // A failed file_size returns the largest uintmax_t, so without the test of code a missing file
    // would be reported as too big.
    if (!code && size > VertexGroupFile::MAX_BYTES) {
        error =
            "is " + std::to_string(size) + " bytes, more than " + std::to_string(VertexGroupFile::MAX_BYTES);
    }
    if (!error.empty() || !SafeFile::Read(cacheKey, bytes, error) ||
        !VertexGroupFile::Parse(bytes, *groups, error)) {
        engine::Log::Error("Cannot read vertex groups " + data + ": " + error);
        complete = false;
    } else {
        complete = true;
    }
    asset.complete = complete;
}

const VertexGroups::VertexGroup* VertexGroups::Get(const std::string& groupName) {
    if (!groups) {
        Load();
        if (!groups) {
            return nullptr;
        }
    }
    if (auto found = groups->find(groupName); found != groups->end()) {
        return &found->second;
    }
    engine::Log::Error("No vertex group " + groupName + " in " + GetObject().Name());
    return nullptr;
}

void VertexGroups::OnDestroy() {
    if (data.empty() || cacheKey.empty()) {
        return;
    }
    if (loadedGroups.erase(cacheKey) > 0) {
        engine::Log::Info("vertex groups " + data + "(" + cacheKey + ") removed");
    }
}
