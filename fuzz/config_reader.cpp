// Fuzzes the config.dat reader: any bytes either fail cleanly or decode to values that survive a
// write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigFile config;
    std::string error;
    if (!config.Decode(std::span(data, size), error)) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    std::vector<std::uint8_t> written = config.Encode();
    ConfigFile again;
    if (!again.Decode(written, error) || again.Encode() != written) {
        std::abort();
    }
    return 0;
}
