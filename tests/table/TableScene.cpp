/*
 * Builds the table scene from its JSON asset with the game's own component registry, after
 * pointing the data directory at a temporary folder, and on destruction tears the scene down
 * before deleting that folder.
 */
#include "TableScene.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/DataDirectory.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameLoop.h"

const engine::ComponentRegistry& TableScene::Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        GameLoop::RegisterComponents(r);
        return r;
    }();
    return registry;
}

std::set<std::string> TableScene::LeftOut() {
    std::ifstream in(engine::SceneLoader::AssetPath("scenes/table.json"));
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& entry : scene.value("_notRegisteredYet", nlohmann::json::array())) {
        names.insert(entry.get<std::string>());
    }
    return names;
}

TableScene::TableScene() {
    // The process id keeps test programs that run at the same time apart; scenes within one
    // process share the folder.
    dataDirectory = std::filesystem::temp_directory_path() / ("korvane-table-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDirectory);
    // Set before the load, so components created by it already see the temporary folder.
    engine::DataDirectory::Set(dataDirectory.string());
    scene = engine::SceneLoader::LoadFile(engine::SceneLoader::AssetPath("scenes/table.json"), Registry());
}

TableScene::~TableScene() {
    scene.reset();
    // The error code overload does not throw on a file system error, which in a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory, ignored);
}
