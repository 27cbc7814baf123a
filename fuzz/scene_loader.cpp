// Fuzzes the scene file loader with the game's component types: any text either builds a scene or
// fails with a SceneError naming what was wrong; nothing else may escape, crash or leak.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameLoop.h"

namespace {

const engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry filled;
        GameLoop::RegisterComponents(filled);
        return filled;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::SceneLoader::LoadText(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "fuzz.json", Registry());
    } catch (const engine::SceneError&) {
    }
    return 0;
}
