// Fuzzes the gauges' vertex-group reader with arbitrary bytes: it never reads past the input, a file
// it accepts holds only whole triangles and indices that are not negative, and a refusal says why.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "table/VertexGroupFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VertexGroups::GroupMap groups;
    std::string error;
    const bool read = VertexGroupFile::Parse(std::span<const std::uint8_t>(data, size), groups, error);
    if (read != error.empty()) {
        std::abort();
    }
    std::size_t indices = 0;
    for (const auto& [name, group] : groups) {
        if (name != group.name || group.faces.size() % 3 != 0) {
            std::abort();
        }
        for (const auto* list : {&group.vertices, &group.faces}) {
            for (std::int16_t index : *list) {
                if (index < 0) {
                    std::abort();
                }
                ++indices;
            }
        }
    }
    // Every index took two bytes of the input.
    if (2 * indices > size) {
        std::abort();
    }
    return 0;
}
