// The camera's fixed shots on the real table, on a portrait and a landscape phone: every cut scene
// looks from above the glass at its lamp or gauge, near enough to read, with nothing in between, and
// shows it below the score display; every sensor anchor frames a ball held in its zone. With
// KORVANE_SHOT_PICTURES=dir the shots are also rendered (offscreen window) and saved there as PNGs, as the
// player sees them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/MainCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "hud/Display.h"
#include "hud/Hud.h"
#include "table/Ball.h"
#include "table/Gearbox.h"
#include "table/Hand.h"
#include "table/Speedometer.h"
#include "table/TableSensor.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"
#include "table/Tachometer.h"
#include "tests/game/RulesFixture.h"

namespace {

using engine::Vector3;

constexpr float GLASS_TOP = 1.31f;            // scene units above the table's origin
constexpr float EDGE_MARGIN = 0.08f;          // viewport share kept clear at the picture's sides and foot
constexpr std::uint32_t TABLE_LAYERS = 0b11;  // table and fixed layers
constexpr float READABLE = 3.5f;  // scene units from the camera within which a lamp reads on a phone

struct Size {
    int width, height;
};
constexpr Size SIZES[] = {{720, 1280}, {1280, 720}};

// A shot: how the rules are brought to raise it, and for a shot that looks ahead of its anchor rather
// than at an element, the elements it is about.
struct Shot {
    const char* name;
    void (*raise)(Game&);
    std::vector<Vector3> (*elements)(Game&) = nullptr;
};

std::vector<Vector3> NitrosLamps(Game& game) {
    std::vector<Vector3> lamps;
    for (int i = 0; i < static_cast<int>(game.nitrosLights->switches.size()); ++i) {
        lamps.push_back(game.nitrosLights->GetSwitchPosition(i));
    }
    return lamps;
}

// The drain between the lower flippers, seen over their tips.
std::vector<Vector3> Drain(Game& game) {
    return {game.GetObject().FindRequired("/table/sensors/holeSensor").GetTransform().Position(),
            game.leftHand->GetTransform().Position(), game.rightHand->GetTransform().Position()};
}

const Shot SHOTS[] = {
    {"rpm", [](Game& g) { g.rpmCutScene = true; }},
    {"speed", [](Game& g) { g.speedCutScene = true; }},
    {"nextGear1", [](Game& g) { g.gear = 0, g.nextGearCutScene = true; }},
    {"nextGear2", [](Game& g) { g.gear = 1, g.nextGearCutScene = true; }},
    {"nextGear3", [](Game& g) { g.gear = 2, g.nextGearCutScene = true; }},
    {"nextGear4", [](Game& g) { g.gear = 3, g.nextGearCutScene = true; }},
    {"nextGear5", [](Game& g) { g.gear = 4, g.nextGearCutScene = true; }},
    {"gearbox1", [](Game& g) { g.gear = 0, g.gearBoxCutScene = true; }},
    {"gearbox5", [](Game& g) { g.gear = 4, g.gearBoxCutScene = true; }},
    {"drift", [](Game& g) { g.driftEnabledCutScene = true; }},
    {"nextScoreMultiplier", [](Game& g) { g.scoreMultiplierEnabledCutScene = true; }},
    {"scoreMultiplier2", [](Game& g) { g.scoreMultiplier = 1, g.scoreMultiplierCutScene = true; }},
    {"scoreMultiplier4", [](Game& g) { g.scoreMultiplier = 3, g.scoreMultiplierCutScene = true; }},
    {"scoreMultiplier5", [](Game& g) { g.scoreMultiplier = 4, g.scoreMultiplierCutScene = true; }},
    {"scoreMultiplier7", [](Game& g) { g.scoreMultiplier = 6, g.scoreMultiplierCutScene = true; }},
    {"extraBall0", [](Game& g) { g.chickExtraBall0CutScene = true; }},
    {"extraBall1", [](Game& g) { g.chickExtraBall1CutScene = true; }},
    {"extraBall", [](Game& g) { g.extraBallCutScene = true; }},
    {"nitros", [](Game& g) { g.gear = 1, g.nitrosCutScene = true; }, NitrosLamps},
    {"korvane", [](Game& g) { g.gear = 5, g.korvaneCutScene = true; }},
    {"ballLost", [](Game& g) { g.ballLostCutScene = true; }, Drain},
};

// A sensor anchor: the zone whose sensor sets it, found by its object's path.
struct Zone {
    const char* anchor;
    const char* sensorPath;
    std::int32_t id;
    Vector3 offset;  // from the zone's middle, in its own frame: clear of an overlapping zone
};
const Zone ZONES[] = {
    {"pusherCamera", "", TableSensor::PUSHER, {}},  // the ball as served, on the plunger
    {"parkingCamera", "/table/ramps/ramp5/parkingSensor", TableSensor::PARKING, {}},
    {"deadEndCamera", "/table/sensors/deadEndSensor", TableSensor::DEADEND, {}},
    {"uTurnCamera", "/table/sensors/uTurnSensor", TableSensor::UTURN, {}},
    {"wrongWayCamera", "/table/sensors/wrongWaySensor", TableSensor::WRONGWAY, {}},
    {"driftLightsCamera", "/table/sensors/driftSensor", TableSensor::DRIFT, {}},
    {"extraBall0Camera1", "/table/sensors/extraBall0Sensor", TableSensor::EXTRA_BALL_0, {0.0f, 0.0f, 0.2f}},
    {"hand1Camera", "/table/sensors/hand1Sensor", TableSensor::HAND1, {}},
    {"hand2Camera", "/table/sensors/hand2Sensor", TableSensor::HAND2, {}},
    {"hand4Camera", "/table/sensors/hand4Sensor", TableSensor::HAND4, {}},
    {"hand5Camera", "/table/sensors/hand5Sensor", TableSensor::HAND5, {}},
    {"rpmLightsCamera", "/table/sensors/rpmSensor", TableSensor::RPM, {}},
};

class ShotFraming : public Rules {
protected:
    void SetUp() override {
        Rules::SetUp();
        const char* dir = std::getenv("KORVANE_SHOT_PICTURES");
        pictures = dir != nullptr ? dir : "";
    }

    // A new game on a screen of this size, as Rules::Play, windowed when pictures are taken.
    Game& PlayOn(const Size& size) {
        engine::ApplicationOptions options;
        options.headless = pictures.empty();
        options.fixedFrameTime = true;
        options.frameTime = FRAME_TIME;
        options.width = size.width;
        options.height = size.height;
        loop = std::make_unique<GameLoop>(engine::SceneLoader::AssetPath("scenes/table.json"), options);
        EXPECT_TRUE(loop->Start());
        Game& game = loop->GetGame();
        RunFrames(125);
        game.ResetTable();
        game.mainCamera->StopAnimator();            // as the start-of-game sequence leaves it
        Hud::instance->HideAllVisibleComponents();  // the menu, as its play button does
        game.StartNewGame();
        RunFrames(40);  // the menu's widgets are out, the play widgets in
        return game;
    }

    void Picture(const std::string& name, const Size& size) {
        if (pictures.empty()) {
            return;
        }
        std::filesystem::create_directories(pictures);
        loop->Runner().RequestScreenshot(
            (std::filesystem::path(pictures) /
             (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
                .string());
        loop->Frame();
    }

    // The viewport share from the top of the screen that the score display covers.
    static float DisplayBottom() {
        const Hud& hud = *Hud::instance;
        const engine::Transform& panel = hud.display->GetTransform();
        const Vector3 foot = panel.TransformPoint(Vector3(0.0f, -0.3f, 0.0f));
        return hud.hudCamera->WorldToViewportPoint(foot).y;
    }

    // Where the main camera shows a point, and whether it is inside the picture below the display.
    testing::AssertionResult Shown(const Vector3& world, float displayBottom) const {
        const engine::Camera& cam = *Game::instance->mainCamera->cam;
        const Vector3 v = cam.WorldToViewportPoint(world);
        if (v.z > cam.nearClipPlane && v.x >= EDGE_MARGIN && v.x <= 1.0f - EDGE_MARGIN &&
            v.y >= EDGE_MARGIN && v.y <= displayBottom) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "seen at (" << v.x << ", " << v.y << "), depth " << v.z
                                           << "; the display begins at y " << displayBottom;
    }

    static testing::AssertionResult AboveTheGlass(const Vector3& world) {
        const Vector3 p = Game::instance->table->GetTransform().InverseTransformPoint(world);
        if (std::abs(p.x) < 3.1f && std::abs(p.z) < 5.8f && p.y < GLASS_TOP + 0.15f) {
            return testing::AssertionFailure() << "at the glass, height " << p.y;
        }
        return testing::AssertionSuccess();
    }

    // Whether a collider of the table other than the (unseen) glass stands between the camera and a
    // point.
    static testing::AssertionResult ClearView(const Vector3& from, const Vector3& to) {
        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(Game::instance->GetObject().GetScene());
        const Vector3 direction = glm::normalize(to - from);
        const float length = glm::length(to - from) - 0.15f;
        float start = 0.0f;
        engine::RaycastHit hit;
        while (world.RayCast(from + direction * start, direction, length - start, TABLE_LAYERS, hit)) {
            if (hit.object->Path().rfind("/table/glass", 0) != 0) {
                return testing::AssertionFailure() << hit.object->Path() << " is in the way, "
                                                   << start + hit.distance << " of " << length;
            }
            start += hit.distance + 0.01f;
        }
        return testing::AssertionSuccess();
    }

    std::string pictures;
};

TEST_F(ShotFraming, EveryCutSceneShowsItsElementFromAboveTheGlassBelowTheDisplay) {
    for (const Size& size : SIZES) {
        for (const Shot& shot : SHOTS) {
            SCOPED_TRACE(std::string(shot.name) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            Game& game = PlayOn(size);
            shot.raise(game);
            game.cutScene = true;
            RunFrames(1);
            MainCamera& camera = *game.mainCamera;
            ASSERT_EQ(camera.state, MainCamera::STATE_MOVE_TO);
            const Vector3 target = camera.endTarget;
            while (!camera.MoveEnded()) {
                ASSERT_TRUE(AboveTheGlass(camera.GetTransform().Position())) << "on the flight";
                loop->Frame();
            }
            // Into the animation, on a lit blink, with the announcement on the display.
            RunUntil([&] { return game.animFrame == 25; }, 40);
            Picture(shot.name, size);
            const Vector3 from = camera.GetTransform().Position();
            EXPECT_TRUE(AboveTheGlass(from));
            if (shot.elements == nullptr) {
                EXPECT_TRUE(Shown(target, DisplayBottom()));
                EXPECT_TRUE(ClearView(from, target));
                EXPECT_LT(glm::length(target - from), READABLE);
            }
            for (const Vector3& element :
                 shot.elements != nullptr ? shot.elements(game) : std::vector<Vector3>{}) {
                EXPECT_TRUE(Shown(element, DisplayBottom()));
                // The drain and the flippers stand in their own colliders; lamps lie on the playfield.
                if (shot.elements == NitrosLamps) {
                    EXPECT_TRUE(ClearView(from, element));
                }
            }
        }
    }
}

TEST_F(ShotFraming, EverySensorAnchorFramesABallHeldInItsZone) {
    for (const Size& size : SIZES) {
        for (const Zone& zone : ZONES) {
            SCOPED_TRACE(std::string(zone.anchor) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            Game& game = PlayOn(size);
            Vector3 spot = game.ball->GetTransform().Position();
            if (*zone.sensorPath != '\0') {
                spot =
                    game.GetObject().FindRequired(zone.sensorPath).GetTransform().TransformPoint(zone.offset);
                game.SensorExited(TableSensor::PUSHER);  // out of the shooter lane: the flippers are live
            }
            // Held in the zone, so it neither rolls out nor drains.
            for (int i = 0; i < 150; ++i) {
                game.ball->TestReset(spot);
                loop->Frame();
                if (game.sensorCamera == nullptr || game.sensorCamera->Name() != zone.anchor) {
                    game.SensorEntered(zone.id);  // the zone's own report, whatever a neighbour said
                }
            }
            ASSERT_NE(game.sensorCamera, nullptr);
            EXPECT_EQ(game.sensorCamera->Name(), zone.anchor);
            Picture(zone.anchor, size);
            EXPECT_TRUE(AboveTheGlass(game.mainCamera->GetTransform().Position()));
            EXPECT_TRUE(Shown(game.ball->GetTransform().Position(), DisplayBottom()));
        }
    }
}

}  // namespace
