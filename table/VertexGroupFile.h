#pragma once
// Reader of the gauges' vertex-group files. All integers are little-endian and signed:
//   int16 (not used), int32 (not used), int16 length L, L bytes of UTF-8 (not used),
//   int16 group count G (0 or less: no groups), then G records of
//   int16 name length N, N bytes of UTF-8 name, int16 vertex count V, V x int16 vertex indices,
//   int16 face entry count F (a multiple of 3), F x int16 vertex indices, three per triangle.
// Nothing may follow the last record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "table/VertexGroups.h"

class VertexGroupFile {
public:
    /// Larger files are refused before they are read: a gauge's groups take a few kilobytes.
    static constexpr std::size_t MAX_BYTES = 1u << 20;

    /// Adds the groups of bytes to groups, in file order. False with error set (one line, no file
    /// name) for a file that ends early, is larger than MAX_BYTES, has bytes after its last record, a
    /// negative length, count or index, a face count that is not a multiple of 3, or a name twice;
    /// the groups read before the fault stay in groups.
    static bool Parse(std::span<const std::uint8_t> bytes, VertexGroups::GroupMap& groups,
                      std::string& error);
};
