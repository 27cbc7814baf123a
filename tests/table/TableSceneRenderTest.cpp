// The table scene drawn by its own main camera with Mesa's software renderer: the camera frames the
// table, and its lamps light up through their per-renderer glow.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "table/ElectricPlate.h"
#include "table/TableHitSwitch.h"
#include "table/TableSwitch.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 360;

class TableSceneRenderTest : public ::testing::Test {
protected:
    // One window serves the whole suite: rendering needs it open, so it is made before the first
    // test and outlives each fixture's scene.
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already set in the environment, so a run can choose
        // its own.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = new engine::Window();
        ASSERT_TRUE(window->Open("table render test", WIDTH, HEIGHT, false));
        engine::Screen::SetSize(WIDTH, HEIGHT);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    // Draws one frame through the camera at this path into a fresh texture and returns its pixels,
    // four bytes each. Failures are EXPECT checks, since gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    std::vector<std::uint8_t> Render(const char* cameraPath) {
        auto& camera = table.Find(cameraPath).RequireComponent<engine::Camera>();
        camera.SetTargetTexture(std::make_shared<engine::RenderTexture>(WIDTH, HEIGHT, 16, 1));
        EXPECT_TRUE(camera.Render());
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(camera.TargetTexture()->ReadPixels(rgba));
        // Pictures are written only when the variable names a folder. Their numbers start at 0 in
        // each test, because gtest builds a new fixture for each.
        if (const char* dir = std::getenv("KORVANE_TABLE_SHOTS")) {
            engine::Screenshot::SaveRenderTexture(
                *camera.TargetTexture(), std::string(dir) + "/table" + std::to_string(shots++) + ".png");
        }
        return rgba;
    }

    // Counts the near-white pixels, leaving alpha out. The three colours must sum to more than 600
    // of 765: 200, 200, 200 is not counted, 201, 200, 200 is.
    static int Bright(const std::vector<std::uint8_t>& rgba) {
        int bright = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            bright += rgba[i] + rgba[i + 1] + rgba[i + 2] > 600;
        }
        return bright;
    }

    static engine::Window* window;
    TableScene table;
    int shots = 0;
};

engine::Window* TableSceneRenderTest::window = nullptr;

TEST_F(TableSceneRenderTest, MainCameraSeesTheTable) {
    table.Awake();
    const std::vector<std::uint8_t> rgba = Render("/table/Main Camera");
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(WIDTH * HEIGHT * 4));
    // The camera clears to its background colour; the table fills the middle of the picture.
    const std::size_t corner = static_cast<std::size_t>(HEIGHT - 1) * WIDTH * 4;  // rows come bottom first
    // Row 359 is the top one, so this is the top left pixel, at byte 359 * 640 * 4 = 919040 of
    // 921600. The size check above keeps the read within the buffer.
    const int background[3] = {rgba[corner], rgba[corner + 1], rgba[corner + 2]};
    EXPECT_LT(background[0] + background[1] + background[2], 30)
        << "the top corner shows the dark background";
    // Looks at the middle half in each direction: rows 90 to 269 and columns 160 to 479, 180 * 320
    // = 57600 pixels.
    int covered = 0, total = 0;
    for (int y = HEIGHT / 4; y < 3 * HEIGHT / 4; ++y) {
        for (int x = WIDTH / 4; x < 3 * WIDTH / 4; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * 4;
            int difference = 0;
            for (int c = 0; c < 3; ++c) {
                difference += std::abs(rgba[i + c] - background[c]);
            }
            // The difference is summed over three colours, so 4 in each gives 12 and still counts
            // as background.
            covered += difference > 12;
            ++total;
        }
    }
    // More than 57600 * 8 / 10 = 46080 pixels must differ from the background.
    EXPECT_GT(covered, total * 8 / 10);
}

TEST_F(TableSceneRenderTest, LampsTargetsAndPlatesGlowWhenLit) {
    table.Awake();
    const engine::Object& root = table.Find("/table");
    // The count before any switching is the baseline for both later comparisons, so it must be
    // taken first.
    const int unlit = Bright(Render("/table/Main Camera"));
    for (TableSwitch* lamp : root.GetComponentsInChildren<TableSwitch>()) {
        EXPECT_TRUE(lamp->SwitchOn(false));
    }
    for (TableHitSwitch* target : root.GetComponentsInChildren<TableHitSwitch>()) {
        target->SwitchOn(false);
    }
    for (ElectricPlate* plate : root.GetComponentsInChildren<ElectricPlate>()) {
        plate->SwitchOn(false);
    }
    const int lit = Bright(Render("/table/Main Camera"));
    EXPECT_GT(lit, unlit + 500) << "lit inserts show white glow";

    for (TableSwitch* lamp : root.GetComponentsInChildren<TableSwitch>()) {
        lamp->SwitchOff();
    }
    for (TableHitSwitch* target : root.GetComponentsInChildren<TableHitSwitch>()) {
        target->SwitchOff();
    }
    for (ElectricPlate* plate : root.GetComponentsInChildren<ElectricPlate>()) {
        plate->SwitchOff();
    }
    // The counts must match exactly, so a single lamp, target or plate that kept visible white
    // glow would fail here.
    EXPECT_EQ(Bright(Render("/table/Main Camera")), unlit) << "switched off, the table looks as before";
}

}  // namespace
