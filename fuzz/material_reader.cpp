// Fuzzes the material reader of scene files: any JSON value either gives a material or is
// reported through the failure callback (which throws, as the scene builder's does).

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/MaterialReader.h"

namespace {

struct BadMaterial : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
    if (value.is_discarded()) {
        return 0;
    }
    try {
        engine::MaterialReader::Read(value, [](const std::string& what) -> void { throw BadMaterial(what); });
    } catch (const BadMaterial&) {
    }
    return 0;
}
