// The controller's contract with the table scene: every object it looks up is there, and a scene that
// lacks one fails at start-up naming the missing path.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ObjectNotFoundError.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "tests/game/TableSceneFixture.h"

namespace {

// Checks start-up from both sides: the complete table scene must leave the listed pointers of the
// controller non-null, and a scene with one object cut out must make Scene::Start throw an error
// naming it. The first test starts the table through the fixture and inspects the resulting Game.
// The second parses the scene file once, cuts an object from a fresh copy with RemoveObject for
// each case, then loads and starts that copy itself.
TEST_F(TableScene, EveryLookupOfTheStartUpIsFound) {
    Game& game = StartTable();
    // Pointers of unrelated types share one array as const void*. A failure prints only the index,
    // counted from zero (game.ball is 0), so inserting an entry renumbers those after it.
    const void* fields[] = {
        game.ball, game.mainCamera, game.screenCamera, game.sun, game.electricPlate1, game.electricPlate2,
        game.electricPlate3, game.electricPlate4, game.wheel1, game.wheel2, game.wheel3, game.wheel4,
        game.tachometer, game.speedometer, game.rpmLights, game.driftLights, game.driftSwitch,
        game.chickExtraBall0Switch, game.chickExtraBall1Switch, game.extraBallSwitch,
        game.scoreMultiplierSwitch, game.scoreMultiplierSwitches, game.gears, game.gearbox,
        game.extraBallHitSwitch, game.nitrosLights, game.nitrosSwitches, game.localizedText, game.leftHand,
        game.rightHand, game.rpmHand, game.upperLeftHand, game.upperRightHand, game.pusher, game.leftBumper,
        game.rightBumper,
        // camera anchors
        game.pusherCamera, game.parkingCamera, game.ballLostCamera, game.deadEndCamera,
        game.driftLightsCamera, game.driftUTurnCamera, game.extraBall0Camera0, game.extraBall0Camera1,
        game.extraBall1Camera, game.extraBallCamera, game.gear1Camera, game.gear2Camera, game.gear3Camera,
        game.gear4Camera, game.gear5Camera, game.gearboxCamera, game.hand1Camera, game.hand2Camera,
        game.hand4Camera, game.hand5Camera, game.nitrosCamera, game.rpmLightsCamera,
        game.scoreMultiplierCamera, game.scoreMultiplierLeftCamera, game.scoreMultiplierRightCamera,
        game.speedometerCamera, game.tachometerCamera, game.uTurnCamera, game.wrongWayCamera,
        // sounds
        game.gameMusicSpeaker, game.garageMusicSpeaker, game.extraModeMusicSpeaker, game.bonusMusicSpeaker,
        game.bonusBumpsSpeaker, game.bonusDistanceSpeaker, game.bonusRampsSpeaker, game.bonusSpeaker,
        game.countdownOneSpeaker, game.countdownThreeSpeaker, game.countdownTwoSpeaker, game.crashSpeaker,
        game.getReadySpeaker, game.goSpeaker, game.ignitionSpeaker, game.noBonusSpeaker, game.phewSpeaker,
        game.skidSpeaker, game.gameOverSpeaker, game.connection.get(), game.highscores.get()};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_NE(fields[i], nullptr) << "field " << i;
    }
    for (std::size_t i = 0; i < game.mushrooms.size(); ++i) {
        EXPECT_NE(game.mushrooms[i], nullptr) << "mushroom" << i;
    }
    // This camera must still be null after start-up, so it can't join the list above.
    EXPECT_EQ(game.sensorCamera, nullptr);
    EXPECT_EQ(game.sensorCameraLerpSpeedMultiplier, 1.0f);
    EXPECT_GT(game.tableBounds.extents.z, 0.0f);
}

// Removes the object at path (names separated by "/", from the scene root) from a scene document.
bool RemoveObject(nlohmann::json& objects, const std::string& path) {
    // Each call resolves one path segment: "a/b" looks for "a" here, then recurses into its
    // children with "b". Without a slash, find gives npos and substr keeps the whole path.
    const std::size_t slash = path.find('/');
    const std::string name = path.substr(0, slash);
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it->value("name", "") != name) {
            continue;
        }
        if (slash == std::string::npos) {
            // erase invalidates the iterator, so the loop must end here.
            objects.erase(it);
            return true;
        }
        // The first object with a matching name decides the result; a later sibling of the same
        // name isn't tried.
        return it->contains("children") && RemoveObject((*it)["children"], path.substr(slash + 1));
    }
    return false;
}

TEST_F(TableScene, AMissingObjectFailsStartUpNamingItsPath) {
    std::ifstream in(engine::SceneLoader::AssetPath("scenes/table.json"));
    const nlohmann::json table = nlohmann::json::parse(in);
    GameLoop::RegisterComponents(engine::ComponentRegistry::Global());
    std::string tableName;
    // Takes the table's name from the top-level object carrying the Game component, so the paths
    // below survive a rename of it.
    for (const auto& object : table.at("objects")) {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "Game") {
                tableName = object.at("name");
            }
        }
    }
    ASSERT_FALSE(tableName.empty());
    struct Case {
        std::string removed;  // path from the scene root
        std::string named;    // what the error must name
    };
    // The two strings can differ: removing the object "HUD" must produce an error containing
    // "Hud", and the match is case-sensitive.
    const Case cases[] = {
        {tableName + "/mushroom12", "mushroom12"},
        {tableName + "/hand3Axis/hand3", "hand3Axis/hand3"},
        {tableName + "/wrongWayCamera", "wrongWayCamera"},
        {tableName + "/sounds2D/goSpeaker", "sounds2D/goSpeaker"},
        {tableName + "/Main Camera", "Main Camera"},
        {"Directional Light", "/Directional Light"},
        {"HUD", "Hud"},
    };
    for (const Case& c : cases) {
        nlohmann::json broken = table;
        // A path that no longer exists in the scene stops the test here, rather than letting an
        // intact scene start and be reported as a missed error.
        ASSERT_TRUE(RemoveObject(broken["objects"], c.removed)) << c.removed;
        std::unique_ptr<engine::Scene> scene = engine::SceneLoader::LoadText(broken.dump(), "broken.json");
        try {
            // Only ObjectNotFoundError is caught; an exception of an unrelated type leaves the
            // loop and fails the test.
            scene->Start();
            ADD_FAILURE() << "start-up went on without " << c.removed;
        } catch (const engine::ObjectNotFoundError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

}  // namespace
