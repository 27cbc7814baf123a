/*
 * Feeds scene JSON to the loader with two small component types and checks what comes out:
 * objects, typed fields, paths turned into pointers, and the error raised when something does not
 * fit. The fixture binds JSON names to C++ members, so the member's type decides which JSON values
 * are accepted. Input arrives as a file, as text or as parsed JSON added to an existing scene.
 * Sample notes in Awake whether its references were set, which lets the tests check that loading
 * fills components before they wake.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/SceneError.h"

namespace {

using engine::Object;
using engine::Vector3;

// Something for component references to point at. The id tells one instance from another.
class Target : public engine::Component {
public:
    int id = 0;
};

// Covers the kinds of value a field can hold, from numbers and enums to pointers and containers.
// The defaults differ from the values in TABLE, so a field the loader skipped shows up as a failed
// comparison.
class Sample : public engine::Component {
public:
    // Written in JSON as its number, so 1 becomes RIGHT.
    enum class Side : std::int32_t { LEFT = 0, RIGHT = 1 };
    float maxSpeed = 0;
    int count = 0;
    // Holds 0 to 255: TABLE's 200 fits, while the 300 among the broken files must be refused and
    // not wrapped to 44.
    std::uint8_t small = 0;
    bool flag = false;
    std::string label;
    Vector3 direction{0};
    engine::Color color{0};
    engine::Quaternion turn{1, 0, 0, 0};
    Side side = Side::LEFT;
    Object* anchor = nullptr;
    // The JSON path names an object, and the loader then looks for a Target on it. An object
    // without one is an error, not a null pointer.
    Target* target = nullptr;
    std::vector<float> weights;
    std::vector<Object*> lamps;
    std::array<int, 2> pair{};
    // std::vector<bool> hands out proxies instead of bool references, so code that fills other
    // vectors element by element through a reference does not work for it.
    std::vector<bool> pattern;

    // What Awake saw: every field and reference must be in place by then.
    bool referencesReadyAtAwake = false;
    void Awake() override { referencesReadyAtAwake = anchor != nullptr && target != nullptr; }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Register<Target>("Target").Field("id", &Target::id);
        registry.Register<Sample>("Sample")
            .Field("maxSpeed", &Sample::maxSpeed)
            .Field("count", &Sample::count)
            .Field("small", &Sample::small)
            .Field("flag", &Sample::flag)
            .Field("label", &Sample::label)
            .Field("direction", &Sample::direction)
            .Field("color", &Sample::color)
            .Field("turn", &Sample::turn)
            .Field("side", &Sample::side)
            .Field("anchor", &Sample::anchor)
            .Field("target", &Sample::target)
            .Field("weights", &Sample::weights)
            .Field("lamps", &Sample::lamps)
            .Field("pair", &Sample::pair)
            .Field("pattern", &Sample::pattern);
        // The handler keeps the section's JSON in the fixture for the test to compare. Capturing
        // this is fine because the registry is a member and does not outlive the fixture.
        registry.RegisterSection("physics", [this](engine::Scene&, const nlohmann::json& value,
                                                   const std::string&) { gravity = value.at("gravity"); });
        // The test name gives each test of this fixture its own directory, so one test's TearDown
        // does not delete another's files when they run in parallel processes.
        directory = std::filesystem::temp_directory_path() /
                    ("korvane_scene_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (directory / name).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(path) << text;
        return path;
    }

    // The message of the SceneError a file raises, or "" when it loads.
    std::string ErrorOf(const std::string& text) {
        const std::string path = Write("broken.json", text);
        // Only SceneError is caught. Any other exception escapes and fails the test, so a JSON
        // library error that leaks out of the loader is noticed.
        try {
            engine::SceneLoader::LoadFile(path, registry);
        } catch (const engine::SceneError& error) {
            return error.what();
        }
        return "";
    }

    engine::ComponentRegistry registry;
    nlohmann::json gravity;
    std::filesystem::path directory;
};

// The table refers to lamps that appear later in the file, so paths can be resolved only once the
// objects exist. A leading slash starts at the scene's root; "hand1Axis/hand1" starts at the
// object that owns the component. A rotation of three numbers is Euler angles in degrees, one of
// four is a quaternion, and a single scale number applies to all three axes.
const char* TABLE = R"({
  "_comment": "a tiny table",
  "physics": {"gravity": [0, -9.7, -1.1]},
  "objects": [
    {"name": "table", "layer": 3,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
     "components": [
       {"type": "Sample", "maxSpeed": 18.5, "count": -4, "small": 200, "flag": true, "label": "hi",
        "direction": [0, 0, 1], "color": [1, 0.5, 0], "turn": [0, 0, 0.7071068, 0.7071068], "side": 1,
        "anchor": "hand1Axis/hand1", "target": "/lamps/l1", "weights": [0.5, 1.5],
        "lamps": ["/lamps/l0", "/lamps/l1"], "pair": [7, 8], "pattern": [true, false, true]}
     ],
     "children": [
       {"name": "hand1Axis", "transform": {"rotation": [0, 0, 0, 1]},
        "children": [{"name": "hand1", "active": false}]}
     ]},
    {"name": "lamps", "children": [
       {"name": "l0", "components": [{"type": "Target", "id": 5}]},
       {"name": "l1", "components": [{"type": "Target", "id": 6}]}
    ]}
  ]
})";

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndFields) {
    auto scene = engine::SceneLoader::LoadFile(Write("table.json", TABLE), registry);
    // The JSON has no key for the scene's name; the expected one matches the file name without its
    // extension.
    EXPECT_EQ(scene->Name(), "table");
    EXPECT_EQ(gravity, nlohmann::json::parse("[0, -9.7, -1.1]"));

    Object& table = scene->FindRequired("/table");
    EXPECT_EQ(table.Layer(), 3);
    EXPECT_NEAR(glm::length(table.GetTransform().Position() - Vector3(1, 2, 3)), 0.0f, 1e-6f);
    EXPECT_NEAR(table.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(table.GetTransform().LocalScale(), Vector3(2));
    // Being inactive does not hide an object from path lookup, neither here nor for the anchor
    // field checked below.
    Object& hand = table.FindRequired("hand1Axis/hand1");
    EXPECT_FALSE(hand.ActiveSelf());

    Sample& s = table.RequireComponent<Sample>();
    EXPECT_FALSE(s.IsAwake()) << "loading does not start the scene";
    EXPECT_FLOAT_EQ(s.maxSpeed, 18.5f);
    EXPECT_EQ(s.count, -4);
    EXPECT_EQ(s.small, 200);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.label, "hi");
    EXPECT_EQ(s.direction, Vector3(0, 0, 1));
    // The file gives three numbers, and alpha is filled in as 1.
    EXPECT_EQ(s.color, engine::Color(1, 0.5f, 0, 1));
    EXPECT_NEAR(s.turn.z, 0.7071068f, 1e-6f);
    EXPECT_EQ(s.side, Sample::Side::RIGHT);
    EXPECT_EQ(s.anchor, &hand);
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(s.target, nullptr);
    EXPECT_EQ(s.target->id, 6);
    EXPECT_EQ(s.weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(s.lamps,
              (std::vector<Object*>{scene->FindOptional("/lamps/l0"), scene->FindOptional("/lamps/l1")}));
    EXPECT_EQ(s.pair, (std::array<int, 2>{7, 8}));
    EXPECT_EQ(s.pattern, (std::vector<bool>{true, false, true}));

    // Awake runs only now, so the flag it sets can be read only after this call.
    scene->Start();
    EXPECT_TRUE(s.referencesReadyAtAwake);
}

TEST_F(SceneLoaderTest, BrokenFilesNameFileObjectAndField) {
    struct Case {
        const char* text;
        // Pieces the message must contain, in any order, which leaves the wording around them free
        // to change.
        std::vector<std::string> mentions;
    };
    // Values are not bent to fit: text for a number, 1.5 for an int and two numbers for a vector
    // are all errors. The last case is well-formed JSON whose number overflows a double; nlohmann
    // reports that with a different exception type from a syntax error, and the loader must turn
    // both into a SceneError.
    const Case cases[] = {
        {R"({"objects": [{"name": "table", "children": [{"name": "ball", "components": [{"type": "Bal"}]}]}]})",
         {"broken.json", "/table/ball", "unknown component type \"Bal\""}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "maxSpeeed": 1}]}]})",
         {"broken.json", "/ball", "Sample", "maxSpeeed", "unknown field"}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "maxSpeed": "fast"}]}]})",
         {"/ball", "maxSpeed", "expected a number"}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "small": 300}]}]})",
         {"/ball", "small", "out of range"}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "count": 1.5}]}]})",
         {"/ball", "count", "whole number"}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "direction": [1, 2]}]}]})",
         {"/ball", "direction", "3 numbers"}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "anchor": "nowhere"}]}]})",
         {"/ball", "anchor", "no object at \"nowhere\""}},
        {R"({"objects": [{"name": "ball", "components": [{"type": "Sample", "target": "/ball"}]}]})",
         {"/ball", "target", "has no", "Target"}},
        {R"({"objects": [{"name": "ball", "transform": {"rotation": [0, 0, 0, 0]}}]})",
         {"/ball", "transform.rotation", "zero"}},
        {R"({"objects": [{"name": "ball", "layer": 40}]})", {"/ball", "layer", "0-31"}},
        {R"({"objects": [{"name": "ball", "colour": 1}]})", {"/ball", "colour", "unknown object key"}},
        {R"({"objects": [{"nam": "ball"}]})", {"broken.json", "name"}},
        {R"({"render": {}, "objects": []})", {"broken.json", "unknown top-level section \"render\""}},
        {R"({"objects": [)", {"broken.json", "not valid JSON"}},
        {R"({"objects": [], "x": 1e99999})", {"broken.json", "not valid JSON"}},  // a number out of range
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.text);
        ASSERT_FALSE(message.empty()) << "loaded: " << c.text;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(message.find(mention), std::string::npos) << "'" << mention << "' not in: " << message;
        }
    }
    // Here the parts of the error are read separately, not searched for in the message. The number
    // 1 is no substitute for true, and the path must include the parent.
    try {
        engine::SceneLoader::LoadText(R"({"objects": [{"name": "a", "children": [{"name": "b",
            "components": [{"type": "Sample", "flag": 1}]}]}]})",
                                      "inline.json", registry);
        // Reached only when the load did not throw.
        ADD_FAILURE();
    } catch (const engine::SceneError& error) {
        EXPECT_EQ(error.File(), "inline.json");
        EXPECT_EQ(error.ObjectPath(), "/a/b");
        EXPECT_EQ(error.Field(), "flag");
    }
    // A file that cannot be opened is reported with the same exception type as a broken one.
    EXPECT_THROW(engine::SceneLoader::LoadFile((directory / "absent.json").string(), registry),
                 engine::SceneError);
}

TEST_F(SceneLoaderTest, AddsToAStartedSceneWithFieldsSetBeforeAwake) {
    engine::Scene scene;
    // Made in code and absent from the JSON below, so its references have to resolve against the
    // whole scene and not just the objects being added.
    scene.CreateObject("lamps").CreateChild("l1").AddComponent<Target>();
    scene.Start();
    // The scene is already running, so the new component is awake and started by the time Build
    // returns, with no further call. Build must therefore set fields and references before it lets
    // Awake run.
    engine::SceneLoader::Build(scene, nlohmann::json::parse(R"({"objects": [{"name": "extra",
        "components": [{"type": "Sample", "anchor": "/lamps", "target": "/lamps/l1"}]}]})"),
                               "extra.json", registry);
    Sample& s = scene.FindRequired("/extra").RequireComponent<Sample>();
    EXPECT_TRUE(s.IsStarted());
    EXPECT_TRUE(s.referencesReadyAtAwake);
}

}  // namespace
