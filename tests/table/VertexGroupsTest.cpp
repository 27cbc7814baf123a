// The gauges' vertex-group reader and the two gauges: byte order, the file's faults (each refused with
// one error line, the gauge left at rest), the shared cache, and the segments the real gauges light.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameLoop.h"
#include "table/Endian.h"
#include "table/Speedometer.h"
#include "table/Tachometer.h"
#include "table/VertexGroupFile.h"
#include "table/VertexGroups.h"
#include "tests/net/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, whatever the host's byte order. 258 becomes 02 01, and
// -1 becomes FF FF, which is how negative indices get into a file.
void Put16(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The length goes before the characters and there is no terminator, so an empty text takes two
// bytes.
void PutText(Bytes& out, const std::string& text) {
    Put16(out, static_cast<int>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

struct Group {
    std::string name;
    std::vector<int> vertices, faces;
};

// A file in the gauges' layout: int16, int32, header text, count, records.
Bytes File(const std::vector<Group>& groups, int count = -1) {
    Bytes out;
    // These six bytes put the header text's length at bytes 6 and 7, its characters at 8 to 12,
    // the group count at 13 and the first record at 15. The fault cases below rely on these
    // offsets.
    Put16(out, 1);
    for (int i = 0; i < 4; ++i) {
        out.push_back(0);
    }
    PutText(out, "gauge");
    // A count of 0 or more is written as given, even when it disagrees with the records: File(TWO,
    // 3) announces three groups and holds two.
    Put16(out, count >= 0 ? count : static_cast<int>(groups.size()));
    for (const Group& group : groups) {
        PutText(out, group.name);
        Put16(out, static_cast<int>(group.vertices.size()));
        for (int v : group.vertices) {
            Put16(out, v);
        }
        Put16(out, static_cast<int>(group.faces.size()));
        for (int f : group.faces) {
            Put16(out, f);
        }
    }
    return out;
}

// As a file this takes 65 bytes: 15 before the records, 24 for "center" and 26 for "20", whose six
// face entries begin at byte 53. The expected error texts quote these positions, so changing a
// name or a list here changes them too.
const std::vector<Group> TWO = {{"center", {0, 1, 2}, {0, 1, 2}}, {"20", {1, 2, 3}, {1, 2, 3, 3, 2, 1}}};

TEST(Endian, SwapsAndLeavesLittleEndianAlone) {
    std::int32_t v;
    const std::uint8_t in[] = {1, 2, 3, 4}, reversed[] = {4, 3, 2, 1};
    // Copying the bytes gives v whatever value they have on this host, so the comparison of
    // swapped memory below holds for either byte order.
    std::memcpy(&v, in, 4);
    const std::int32_t swapped = Endian::Swap(v);
    EXPECT_EQ(std::memcmp(&swapped, reversed, 4), 0);
    EXPECT_EQ(Endian::Swap(static_cast<std::int16_t>(0x0102)), 0x0201);
    EXPECT_EQ(Endian::Swap(static_cast<std::int64_t>(0x0102030405060708)), 0x0807060504030201);
    EXPECT_EQ(Endian::Swap(Endian::Swap(1.5f)), 1.5f);
    // These conversions depend on the host: on a little-endian one, little-endian data passes
    // unchanged and big-endian data is swapped.
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_EQ(Endian::LittleToNative(v), v);
        EXPECT_EQ(Endian::BigToNative(v), swapped);
        EXPECT_EQ(Endian::NativeToBig(v), swapped);
    }
}

TEST(VertexGroupFile, ReadsEveryGroupOfAWellFormedFile) {
    VertexGroups::GroupMap groups;
    std::string error;
    ASSERT_TRUE(VertexGroupFile::Parse(File(TWO), groups, error)) << error;
    ASSERT_EQ(groups.size(), 2u);
    // Face entries keep their file order and their repeats, since three in a row make one
    // triangle.
    EXPECT_EQ(groups.at("20").faces, (std::vector<std::int16_t>{1, 2, 3, 3, 2, 1}));
    EXPECT_EQ(groups.at("center").vertices, (std::vector<std::int16_t>{0, 1, 2}));

    // Emptied first, so that the final check does not depend on whether Parse clears the map it is
    // given.
    groups.clear();
    EXPECT_TRUE(VertexGroupFile::Parse(File({}, 0), groups, error));
    EXPECT_TRUE(VertexGroupFile::Parse(File({}, -4), groups, error)) << "a negative count means no groups";
    EXPECT_TRUE(groups.empty());
}

// Each case breaks one property of a file and expects the exact error text, together with the
// number of groups that were complete before the fault.
TEST(VertexGroupFile, RefusesShortOversizedAndInconsistentFiles) {
    const Bytes full = File(TWO);
    Bytes trailing = full;
    trailing.push_back(0);
    Bytes oversized = File(TWO);
    // One byte over the limit, with the valid content still in front, so it is the size that gets
    // refused.
    oversized.resize(VertexGroupFile::MAX_BYTES + 1);
    Bytes negativeHeader = File({});
    negativeHeader[6] = 0xFF;  // header length -1
    negativeHeader[7] = 0xFF;
    Bytes negativeName = File({{"", {}, {}}});
    // A group with an empty name and no entries is three 16-bit numbers, so its name length sits
    // six bytes from the end.
    negativeName[negativeName.size() - 6] = 0xFE;  // the empty name's length becomes -2
    negativeName[negativeName.size() - 5] = 0xFF;
    Bytes negativeVertices = File({{"x", {}, {}}});
    // Only the vertex count and the face count follow the name, which puts the vertex count four
    // bytes from the end.
    negativeVertices[negativeVertices.size() - 4] = 0xFF;  // vertex count -1
    negativeVertices[negativeVertices.size() - 3] = 0xFF;
    struct Case {
        const char* what;
        Bytes bytes;
        std::string error;
        std::size_t groupsKept;
    };
    // An early end is reported at the start of the item that does not fit, not at the end of the
    // data. With three bytes cut, 62 remain; the faces of "20" need bytes 53 to 64, so the error
    // says 53. Record numbers count from 0, so the absent third record is record 2.
    const Case cases[] = {
        {"empty", {}, "ends early at byte 0 in the header", 0},
        {"header cut", Bytes(full.begin(), full.begin() + 9), "ends early at byte 8 in the header", 0},
        {"second group cut in its faces", Bytes(full.begin(), full.end() - 3),
         "ends early at byte 53 in group \"20\"", 1},
        {"count larger than the records", File(TWO, 3), "ends early at byte 65 in group record 2", 2},
        {"bytes after the last group", trailing, "has 1 bytes after its last group", 2},
        {"larger than any gauge needs", oversized, "is 1048577 bytes, more than 1048576", 0},
        {"negative header length", negativeHeader, "has the negative header length -1", 0},
        {"negative name length", negativeName, "group record 0 has the negative name length -2", 0},
        {"negative vertex count", negativeVertices, "group \"x\" has the negative vertex count -1", 0},
        {"faces not in threes", File({{"20", {1}, {1, 2}}}),
         "group \"20\" has 2 face entries, not three per triangle", 0},
        {"negative face index", File({{"20", {1}, {1, 2, -3}}}), "group \"20\" has the negative index -3", 0},
        {"negative vertex index", File({{"20", {-1}, {}}}), "group \"20\" has the negative index -1", 0},
        {"a name twice", File({TWO[1], TWO[0], TWO[1]}), "has group \"20\" twice", 2},
    };
    for (const Case& c : cases) {
        VertexGroups::GroupMap groups;
        std::string error;
        EXPECT_FALSE(VertexGroupFile::Parse(c.bytes, groups, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(groups.size(), c.groupsKept) << c.what << ": the groups read before the fault stay";
    }
}

// Gauges on a small mesh of their own, their groups from a file in a temporary folder.
class GaugeScene : public testing::Test {
protected:
    // The process id and test name keep the folders of tests running at the same time apart.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("korvane-vgroups-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // The scene goes first, so its components are gone before their files are removed.
    void TearDown() override {
        scene.reset();
        std::filesystem::remove_all(folder);
    }

    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = (folder / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the caller gets the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // One object per data path, each a 6-vertex mesh with two sub-meshes and a tachometer.
    void Load(const std::vector<std::string>& dataPaths) {
        // The registry is shared by each Load in the process, and the flag keeps the component
        // types from being registered twice.
        static engine::ComponentRegistry registry;
        static bool registered = false;
        if (!registered) {
            GameLoop::RegisterComponents(registry);
            registered = true;
        }
        std::string objects;
        // The paths are put into the JSON as they are, so they must hold no quotes or backslashes.
        // Sub-mesh 0 starts with all four triangles and sub-mesh 1 empty; the gauge moves lit
        // triangles from the first to the second.
        for (std::size_t i = 0; i < dataPaths.size(); ++i) {
            objects += std::string(i ? "," : "") + "{\"name\": \"gauge" + std::to_string(i) +
                       "\", \"components\": [{\"type\": \"MeshFilter\", \"shape\": {\"kind\": \"mesh\", "
                       "\"positions\": [[0,0,0],[1,0,0],[0,0,1],[1,0,1],[2,0,0],[2,0,1]], "
                       "\"normals\": [[0,1,0],[0,1,0],[0,1,0],[0,1,0],[0,1,0],[0,1,0]], "
                       "\"subMeshes\": [[0,1,2,1,3,2,1,4,3,4,5,3],[]]}}, "
                       "{\"type\": \"VertexGroups\", \"data\": \"" +
                       dataPaths[i] + "\"}, {\"type\": \"Tachometer\"}]}";
        }
        scene = engine::SceneLoader::LoadText("{\"objects\": [" + objects + "]}", "gauges.json", registry);
        scene->Start();
    }

    Tachometer& Gauge(int i) {
        return scene->FindRequired("/gauge" + std::to_string(i)).RequireComponent<Tachometer>();
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Scene> scene;
};

// The same twelve indices as sub-mesh 0 in Load; the two must be changed together.
const std::vector<std::uint32_t> BUILT = {0, 1, 2, 1, 3, 2, 1, 4, 3, 4, 5, 3};

// Gives each of the mesh's four triangles to one group: the centre and three segments. The mesh
// has vertices 0 to 5, so a lastIndex of 6 makes a file that is well formed but points past the
// mesh.
Bytes TachometerFile(int lastIndex = 5) {
    return File({{"center", {0, 1, 2}, {0, 1, 2}},
                 {"1000", {1, 3, 2}, {1, 3, 2}},
                 {"2000", {1, 4, 3}, {1, 4, 3}},
                 {"3000", {4, 5, 3}, {4, lastIndex, 3}}});
}

TEST_F(GaugeScene, LightsItsSegmentsAndSharesOneParseOfAnAsset) {
    LogCapture log;
    const std::string path = Write("tacho.vgroups", TachometerFile());
    Load({path, path});
    Tachometer& gauge = Gauge(0);
    ASSERT_TRUE(gauge.usable);
    EXPECT_EQ(gauge.vertexGroups->groups, Gauge(1).vertexGroups->groups) << "one map for one asset";
    const engine::MeshData& mesh = *gauge.mesh;
    // Starting the gauge already reorders the faces: unlit segments come first in rising order and
    // the centre last, whereas the mesh as built has the centre first.
    EXPECT_EQ(mesh.subMeshes[0], (std::vector<std::uint32_t>{1, 3, 2, 1, 4, 3, 4, 5, 3, 0, 1, 2}));
    EXPECT_TRUE(mesh.subMeshes[1].empty());

    gauge.SetRPM(2, false, false);
    // Two lit segments move groups 1000 and 2000 into the glowing sub-mesh; 3000 and the centre
    // stay in the plain one.
    EXPECT_EQ(mesh.subMeshes[1], (std::vector<std::uint32_t>{1, 3, 2, 1, 4, 3}));
    EXPECT_EQ(mesh.subMeshes[0], (std::vector<std::uint32_t>{4, 5, 3, 0, 1, 2}));
    gauge.SetRPM(9, true, true);  // above 7: all seven segments; four are missing and have no faces
    EXPECT_EQ(gauge.rpm, 7);
    EXPECT_EQ(mesh.subMeshes[0], (std::vector<std::uint32_t>{0, 1, 2}));
    // Four missing segments times two gauges makes 8, so the SetRPM calls above must not report
    // them again.
    EXPECT_EQ(log.Errors().size(), 8u) << "each missing group is reported once per gauge";

    // Destroying one user drops the cache entry; the other keeps its groups.
    scene->Destroy(scene->FindRequired("/gauge0"));
    EXPECT_EQ(log.Count("vertex groups " + path + "("), 1);
    // Lighting a segment reads the group map again, so this would fail if the map had gone with
    // the first gauge.
    Gauge(1).SetRPM(1, false, false);
    EXPECT_EQ(Gauge(1).mesh->subMeshes[1], (std::vector<std::uint32_t>{1, 3, 2}));
}

TEST_F(GaugeScene, ABrokenFileLeavesTheGaugeAtRestWithOneErrorLine) {
    Bytes cut = TachometerFile();
    cut.resize(cut.size() - 1);
    struct Case {
        const char* what;
        std::string path;
        std::string error;
    };
    // The first and last files fail while being read. The middle one can be read, and is refused
    // by the gauge when index 6 is held against a mesh of six vertices.
    const std::vector<Case> cases = {
        {"cut short", Write("cut.vgroups", cut), "Cannot read vertex groups "},
        {"a face beyond the mesh", Write("beyond.vgroups", TachometerFile(6)),
         "Gauge gauge0 stays at rest: group 3000"},
        {"missing", (folder / "none.vgroups").string(), "Cannot read vertex groups "},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Load({c.path});
        Tachometer& gauge = Gauge(0);
        EXPECT_FALSE(gauge.usable) << c.what;
        // A gauge at rest must ignore readings: the checks below want the mesh untouched and no
        // second error line.
        gauge.SetRPM(3, true, true);
        EXPECT_EQ(gauge.mesh->subMeshes[0], BUILT) << c.what << ": the mesh as built, every face plain";
        EXPECT_TRUE(gauge.mesh->subMeshes[1].empty()) << c.what;
        ASSERT_EQ(log.Errors().size(), 1u) << c.what;
        // A search from the end limited to position 0 finds the text only at the very start, so
        // this compares the beginning of the line and leaves the rest free.
        EXPECT_EQ(log.Errors()[0].rfind(c.error, 0), 0u) << c.what << ": " << log.Errors()[0];
        // Dropped before the next round makes its own log, so this scene's teardown stays out of
        // that round's error count.
        scene.reset();
    }
}

TEST_F(GaugeScene, AComponentWithoutDataSaysSoOnEveryLookUp) {
    LogCapture log;
    Load({""});
    VertexGroups& groups = *Gauge(0).vertexGroups;
    // Loading without data may log lines of its own, so the look-up is measured against the count
    // so far.
    const std::size_t before = log.Errors().size();
    EXPECT_EQ(groups.Get("center"), nullptr);
    ASSERT_EQ(log.Errors().size(), before + 1);
    EXPECT_EQ(log.Errors().back(), "No binary data asset is loaded into gauge0");
}

// The shipped gauges of the table scene light what their readings say.
TEST(TableGauges, ShowTheirReadings) {
    GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), [] {
        engine::ApplicationOptions options;
        // The real scene is loaded without a display and with a fixed frame time, so the test does
        // not depend on the machine's speed.
        options.headless = true;
        options.fixedFrameTime = true;
        return options;
    }());
    ASSERT_TRUE(loop.Start());
    Speedometer& speedometer =
        loop.Scene().FindRequired("/table/speedometer").RequireComponent<Speedometer>();
    Tachometer& tachometer = loop.Scene().FindRequired("/table/tachometer").RequireComponent<Tachometer>();
    // The helpers below follow the group pointers without a null check, so both gauges must have
    // loaded before they are used.
    ASSERT_TRUE(speedometer.usable);
    ASSERT_TRUE(tachometer.usable);
    auto faces = [](const VertexGroups::VertexGroup* group) { return group->faces.size(); };
    // Sums the face entries of segments 1 to the given count. Index 0 is the centre, which never
    // lights and is therefore left out.
    auto lit = [&](const Speedometer& gauge, int segments) {
        std::size_t n = 0;
        for (int k = 1; k <= segments; ++k) {
            n += faces(gauge.groups[static_cast<std::size_t>(k)]);
        }
        return n;
    };
    speedometer.SetSpeed(45, false, false);
    EXPECT_EQ(speedometer.speed, 2) << "45 km/h lights 20 and 40";
    EXPECT_EQ(speedometer.mesh->subMeshes[1].size(), lit(speedometer, 2));
    // 21 and 39 both lie between 20 and 40, so each lights one segment, and the mesh version tells
    // whether the second call rebuilt anything.
    speedometer.SetSpeed(21, false, false);
    const std::vector<std::uint32_t> glowAt21 = speedometer.mesh->subMeshes[1];
    const std::uint64_t version = speedometer.mesh->Version();
    speedometer.SetSpeed(39, false, false);
    EXPECT_EQ(speedometer.mesh->Version(), version) << "the same segment count changes nothing";
    // Changing a flag alone must update the mesh even though the segment count is the same, while
    // the lit faces stay as they were.
    speedometer.SetSpeed(39, true, false);
    EXPECT_NE(speedometer.mesh->Version(), version);
    EXPECT_EQ(speedometer.mesh->subMeshes[1], glowAt21);
    // A reading below zero lights nothing, just as zero segments would.
    speedometer.SetSpeed(-5, false, false);
    EXPECT_TRUE(speedometer.mesh->subMeshes[1].empty());
    // At 20 per segment 1000 would ask for 50, but the gauge stops at its ten segments, which
    // leaves the centre alone in the plain sub-mesh.
    speedometer.SetSpeed(1000, false, false);
    EXPECT_EQ(speedometer.speed, 10);
    EXPECT_EQ(speedometer.mesh->subMeshes[0].size(), faces(speedometer.groups[0]));
    // The tachometer is held at its top in the same way: 9 becomes 7, and again only the centre
    // stays plain.
    tachometer.SetRPM(9, true, true);
    EXPECT_EQ(tachometer.rpm, 7);
    EXPECT_EQ(tachometer.mesh->subMeshes[0].size(), faces(tachometer.groups[0]));
}

}  // namespace
