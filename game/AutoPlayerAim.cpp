/*
 * Parses the bot's JSON aim table into memory and finds a cradle by its flipper's name. Load
 * resolves the asset path, reads the flip lengths, then the cradles and launches, and turns each
 * list of words into a path through ReadPath. The result is either complete or empty, so callers
 * must cope with empty lists.
 */
#include "game/AutoPlayerAim.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace {
// "RPM2@108" -> {"RPM2", 108}
AimPath ReadPath(const nlohmann::json& words) {
    AimPath path;
    for (const nlohmann::json& word : words) {
        const std::string text = word.get<std::string>();
        // Splits at the last '@', so the name itself may contain one. With no '@' the whole word
        // becomes the name and the frame is 0; a tail that doesn't start with a number makes stoi
        // throw, which Load catches.
        const std::size_t at = text.rfind('@');
        AimEvent event;
        event.name = text.substr(0, at);
        event.frame = at == std::string::npos ? 0 : std::stoi(text.substr(at + 1));
        path.push_back(std::move(event));
    }
    return path;
}
}  // namespace

AimTable AimTable::Load(const std::string& assetPath) {
    AimTable table;
    std::ifstream in(engine::SceneLoader::AssetPath(assetPath));
    if (!in) {
        engine::Log::Error("bot aim table " + assetPath + ": cannot read the file");
        return table;
    }
    try {
        const nlohmann::json root = nlohmann::json::parse(in);
        table.flips = root.at("flips").get<std::vector<int>>();
        for (const nlohmann::json& entry : root.at("cradles")) {
            AimCradle cradle;
            cradle.flipper = entry.at("flipper").get<std::string>();
            cradle.rest = engine::Vector3(entry.at("rest").at(0).get<float>(), 0.0f,
                                          entry.at("rest").at(1).get<float>());
            for (const nlohmann::json& flip : entry.at("shots")) {
                std::vector<AimPath> shots;
                for (const nlohmann::json& shot : flip) {
                    shots.push_back(ReadPath(shot));
                }
                cradle.shots.push_back(std::move(shots));
            }
            // The outer index of shots is also the index into flips, so the sizes must agree: with
            // three flip lengths, a cradle holding two lists throws.
            if (cradle.shots.size() != table.flips.size()) {
                throw std::runtime_error(cradle.flipper + ": one list of shots per flip length expected");
            }
            table.cradles.push_back(std::move(cradle));
        }
        table.firstPull = root.at("firstPull").get<int>();
        for (const nlohmann::json& launch : root.at("launches")) {
            table.launches.push_back(ReadPath(launch));
        }
    } catch (const std::exception& error) {
        engine::Log::Error("bot aim table " + assetPath + ": " + error.what());
        // The local table may already hold some cradles, so a fresh one is returned.
        return AimTable();
    }
    return table;
}

const AimCradle* AimTable::Find(const std::string& flipper) const {
    for (const AimCradle& cradle : cradles) {
        if (cradle.flipper == flipper) {
            // Points into the table's own vector, so it is valid only while that vector stays
            // unchanged.
            return &cradle;
        }
    }
    return nullptr;
}
