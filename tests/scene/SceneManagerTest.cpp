/*
 * Drives the scene manager through a chain of scenes: a splash that asks for its successor from
 * its own Start, a loader, and a larger table scene built over many frames. Step components write
 * to one journal, so the order in which scenes start and are destroyed can be compared as a list.
 * The manager is reached through static calls and its state outlasts a test, so the fixture
 * registers everything in SetUp and resets it in TearDown.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneError.h"

namespace {

// Global because the registry creates the Steps and the fixture has no chance to hand them a
// pointer. SetUp clears it, as entries from an earlier test would still be there.
std::vector<std::string> journal;

// Asks for the next scene from its own Start, as a splash screen does when its animation ends.
struct Step : engine::Component {
    std::string tag;
    std::string next;
    void Start() override {
        journal.push_back("start " + tag);
        if (!next.empty()) {
            // Called while the current scene is still starting, so the request has to wait:
            // switching at once would destroy this component in the middle of its own Start.
            engine::SceneManager::LoadScene(next);
        }
    }
    void OnDestroy() override { journal.push_back("destroy " + tag); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        registry.Register<Step>("Step").Field("tag", &Step::tag).Field("next", &Step::next);
        // The process id keeps parallel runs apart. Tests within one process run in turn and can
        // share the name.
        directory = std::filesystem::temp_directory_path() / ("korvane_scenes_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        Write("Splash", R"({"objects": [{"name": "logo", "components": [
            {"type": "Step", "tag": "splash", "next": "Loader"}]}]})");
        Write("Loader",
              R"({"objects": [{"name": "spinner", "components": [{"type": "Step", "tag": "loader"}]}]})");
        std::string table =
            R"({"objects": [{"name": "table", "components": [{"type": "Step", "tag": "table"}],
            "children": [)";
        // Twenty children plus the table itself make the 21 objects that the frame count below
        // relies on.
        for (int i = 0; i < 20; ++i) {
            table += std::string(i ? "," : "") + R"({"name": "part)" + std::to_string(i) + R"("})";
        }
        Write("Table", table + "]}]}");
        engine::SceneManager::SetRegistry(registry);
    }
    void TearDown() override {
        // Done while the registry member still exists, and before the scene files are removed.
        engine::SceneManager::Reset();
        std::filesystem::remove_all(directory);
    }
    void Write(const std::string& name, const std::string& text) {
        const std::string path = (directory / (name + ".json")).string();
        std::ofstream(path) << text;
        engine::SceneManager::RegisterScene(name, path);
    }

    engine::ComponentRegistry registry;
    std::filesystem::path directory;
};

TEST_F(SceneManagerTest, SplashThenLoaderThenTableWithHeldActivation) {
    engine::SceneManager::LoadScene("Splash");
    ASSERT_NE(engine::SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Splash");
    EXPECT_EQ(journal, (std::vector<std::string>{"start splash"}));

    // The splash asked for the loader from its Start: it takes over at the next frame.
    engine::SceneManager::Update();
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Loader");
    EXPECT_EQ(journal, (std::vector<std::string>{"start splash", "destroy splash", "start loader"}));

    auto load = engine::SceneManager::LoadSceneAsync("Table");
    // Set before the first Update, so the load cannot activate before it is held.
    load->allowSceneActivation = false;
    float last = load->Progress();
    int frames = 0;
    // The limit of 100 frames ends the loop if progress ever stalls.
    while (load->Progress() < 0.9f && frames < 100) {
        engine::SceneManager::Update(0.0);  // a zero budget builds one object a frame
        EXPECT_GT(load->Progress(), last);
        last = load->Progress();
        ++frames;
    }
    EXPECT_EQ(frames, 21) << "21 objects, one a frame";
    // Building fills progress up to 0.9 and a held load stays there; the rest comes with
    // activation.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    for (int i = 0; i < 5; ++i) {
        engine::SceneManager::Update(0.0);
    }
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Loader") << "held back";
    EXPECT_FALSE(load->IsDone());

    load->allowSceneActivation = true;
    engine::SceneManager::Update(0.0);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Table");
    EXPECT_NE(engine::SceneManager::ActiveScene()->FindOptional("/table/part19"), nullptr);
    EXPECT_EQ(journal.back(), "start table");
    // The old scene is destroyed before the new one starts, so these are the journal's last two
    // entries in that order.
    EXPECT_EQ(journal[journal.size() - 2], "destroy loader");
}

TEST_F(SceneManagerTest, UnknownScenesFailLoudly) {
    EXPECT_THROW(engine::SceneManager::LoadScene("Nowhere"), engine::SceneError);
    // The asynchronous call also throws at once, and does not leave the failure for a later
    // Update.
    EXPECT_THROW(engine::SceneManager::LoadSceneAsync("Nowhere"), engine::SceneError);
}

}  // namespace
