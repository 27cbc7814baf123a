// The gauges' vertex-group files match the gauge meshes of the table scene: every scale segment the
// gauges look up is there, and the groups' faces are exactly the mesh's triangles, each once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"

namespace {

using Groups = std::map<std::string, std::vector<std::int16_t>>;  // name -> face entries

// Reads the file layout: int16, int32, int16 length + text, int16 count, then the group records.
Groups ReadGroups(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    // Moves the cursor past n bytes and returns where they began. Running past the end is recorded
    // as a failure and leaves the cursor at the end of the data.
    auto take = [&](std::size_t n) {
        if (at + n > bytes.size()) {
            ADD_FAILURE() << path << " ends early";
            at = bytes.size();
            return std::size_t{0};
        }
        at += n;
        return at - n;
    };
    // Little-endian: bytes 2C 01 give 0x2C | 0x01 << 8 = 300. Going through uint8 stops a byte
    // such as C8 from being sign-extended and setting the high bits.
    auto int16 = [&] {
        const std::size_t i = take(2);
        return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                         static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    };
    int16();
    take(4);
    // The inner read moves the cursor past the length first, so the outer take skips just the
    // text.
    take(static_cast<std::size_t>(int16()));
    Groups groups;
    for (int g = int16(); g > 0; --g) {
        const std::size_t n = static_cast<std::size_t>(int16());
        const std::size_t start = take(n);
        const std::string name(bytes.begin() + static_cast<long>(start),
                               bytes.begin() + static_cast<long>(start + n));
        // The vertex entries are not kept, but they must be read to reach the face count behind
        // them.
        for (int v = int16(); v > 0; --v) {
            int16();
        }
        // Looking the name up creates its entry even when no faces follow, so an empty group still
        // reaches the test. A repeated name adds to the same list.
        std::vector<std::int16_t>& faces = groups[name];
        for (int f = int16(); f > 0; --f) {
            faces.push_back(int16());
        }
    }
    // Bytes left over mean the counts and the data disagree.
    EXPECT_EQ(at, bytes.size()) << path;
    return groups;
}

TEST(GaugeDataTest, GroupFilesCoverTheGaugeMeshes) {
    TableScene table;
    struct Gauge {
        const char* path;
        const char* data;
        std::vector<std::string> names;
    };
    std::vector<std::string> speeds = {"center"}, revs = {"center"};
    // With the center this makes 11 names, up to "200"; the tachometer gets 8, up to "7000".
    for (int k = 1; k <= 10; ++k)
        speeds.push_back(std::to_string(20 * k));
    for (int k = 1; k <= 7; ++k)
        revs.push_back(std::to_string(1000 * k));
    const Gauge gauges[] = {{"/table/speedometer", "table/speedometer.vgroups", speeds},
                            {"/table/tachometer", "table/tachometer.vgroups", revs}};
    for (const Gauge& gauge : gauges) {
        const Groups groups = ReadGroups(engine::SceneLoader::AssetPath(gauge.data));
        std::vector<std::string> names;
        for (const auto& entry : groups) {
            names.push_back(entry.first);
        }
        std::vector<std::string> expected = gauge.names;
        // The map yields its names in text order, where "100" comes before "20", so the expected
        // names need the same order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << gauge.data;

        const auto& mesh = *table.Find(gauge.path).RequireComponent<engine::MeshFilter>().Mesh();
        ASSERT_EQ(mesh.subMeshes.size(), 2u) << gauge.path << ": plain and glowing sub-meshes";
        EXPECT_TRUE(mesh.subMeshes[1].empty()) << "nothing glows before the game sets the gauge";
        // Multisets ignore the order of triangles but count repeats, so a face listed in two
        // groups fails. The corners keep their order, so a triangle with reversed winding does not
        // match.
        std::multiset<std::vector<std::uint32_t>> meshTriangles, groupTriangles;
        const auto& plain = mesh.subMeshes[0];
        for (std::size_t i = 0; i + 2 < plain.size(); i += 3) {
            meshTriangles.insert({plain[i], plain[i + 1], plain[i + 2]});
        }
        for (const auto& [name, faces] : groups) {
            // Stops here on a partial triangle, because the loop below reads three entries at a
            // time.
            ASSERT_EQ(faces.size() % 3, 0u) << name;
            EXPECT_FALSE(faces.empty()) << name;
            for (std::size_t i = 0; i < faces.size(); i += 3) {
                groupTriangles.insert({static_cast<std::uint32_t>(faces[i]),
                                       static_cast<std::uint32_t>(faces[i + 1]),
                                       static_cast<std::uint32_t>(faces[i + 2])});
            }
        }
        EXPECT_EQ(groupTriangles, meshTriangles) << gauge.path;
    }
}

}  // namespace
