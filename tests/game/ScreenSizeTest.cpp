// A change of screen size between two frames: the frame that sees it redoes the off-screen resolution,
// the HUD layout and the screen quad, once, and the corner widgets keep the screen's margin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/ScreenCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/BallIcon.h"
#include "hud/Hud.h"
#include "tests/game/TableSceneFixture.h"

namespace {

constexpr float PIXEL_TOLERANCE = 0.5f;      // pixels
constexpr float VIEWPORT_TOLERANCE = 1e-4f;  // viewport units

class ScreenSize : public TableScene {
protected:
    void SetUp() override {
        TableScene::SetUp();
        engine::Log::SetSink([this](bool, std::string_view line) {
            if (line.rfind("offscreen resolution set to", 0) == 0) {
                resolutionLines.emplace_back(line);
            }
        });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        TableScene::TearDown();
    }
    std::vector<std::string> resolutionLines;
};

// The screen quad's corners, seen by the screen camera, in viewport units.
void ExpectQuadCoversTheView(const ScreenCamera& screen) {
    const engine::MeshData& quad = *screen.mesh->Mesh();
    const engine::Transform& transform = screen.quad->GetTransform();
    for (std::size_t i = 0; i < 4; ++i) {
        const engine::Vector3 local = quad.positions[i];
        const engine::Vector3 viewport = screen.cam->WorldToViewportPoint(transform.TransformPoint(local));
        EXPECT_NEAR(viewport.x, local.x < 0.0f ? 0.0f : 1.0f, VIEWPORT_TOLERANCE) << "corner " << i;
        EXPECT_NEAR(viewport.y, local.y < 0.0f ? 0.0f : 1.0f, VIEWPORT_TOLERANCE) << "corner " << i;
    }
}

TEST_F(ScreenSize, EachChangeIsLaidOutOnceInTheFrameThatSeesIt) {
    Game& game = StartTable(720, 1280);
    ExpectQuadCoversTheView(*game.screenCamera);  // laid out when the scene starts
    RunFrames(2);
    resolutionLines.clear();
    struct Case {
        int width, height;  // pixels
        const char* line;
        float margin;  // pixels from the corner to the back button's outer edge
    };
    const Case cases[] = {{1280, 720, "offscreen resolution set to 50% 640x360", 19},
                          {1080, 2340, "offscreen resolution set to 50% 540x1170", 35},
                          {1920, 1080, "offscreen resolution set to 50% 960x540", 28}};
    Hud& hud = *Hud::instance;
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        RunFrames(1);
        ASSERT_EQ(resolutionLines.size(), 1u) << c.width << "x" << c.height;
        EXPECT_EQ(resolutionLines[0], c.line);
        EXPECT_EQ(game.nativeScreenWidth, static_cast<float>(c.width));
        EXPECT_EQ(game.playScreenHeight, static_cast<float>(c.height) * 0.5f);
        ExpectQuadCoversTheView(*game.screenCamera);

        // The back button's top-right corner sits the margin in from the screen's corner.
        const engine::Object& back = hud.backButtonQuitApp->GetObject();
        const engine::Bounds bounds = back.RequireComponent<engine::MeshFilter>().Mesh()->ComputeBounds();
        const engine::Vector3 corner = back.GetTransform().TransformPoint(
            bounds.center + engine::Vector3(bounds.extents.x, bounds.extents.y, 0.0f));
        const engine::Vector3 onScreen = hud.hudCamera->WorldToScreenPoint(corner);
        EXPECT_NEAR(onScreen.x, static_cast<float>(c.width) - c.margin, PIXEL_TOLERANCE)
            << c.width << "x" << c.height;
        EXPECT_NEAR(onScreen.y, static_cast<float>(c.height) - c.margin, PIXEL_TOLERANCE)
            << c.width << "x" << c.height;

        // The balls-left row, top left, lies wholly on the screen with the same margin: the first
        // icon's outer edge on it, the row's top below it. Its anchors carry no animated scale.
        for (std::size_t i = 0; i < hud.ballIcons.size(); ++i) {
            const engine::Object& icon = hud.ballIcons[i]->GetObject();
            const engine::Vector3 e =
                icon.RequireComponent<engine::MeshFilter>().Mesh()->ComputeBounds().extents;
            const engine::Transform& anchor = icon.Parent()->GetTransform();
            const engine::Vector3 topLeft =
                hud.hudCamera->WorldToScreenPoint(anchor.TransformPoint(engine::Vector3(-e.x, e.y, 0.0f)));
            const engine::Vector3 bottomRight =
                hud.hudCamera->WorldToScreenPoint(anchor.TransformPoint(engine::Vector3(e.x, -e.y, 0.0f)));
            if (i == 0) {
                EXPECT_NEAR(topLeft.x, c.margin, PIXEL_TOLERANCE) << c.width << "x" << c.height;
            }
            EXPECT_GE(topLeft.x, c.margin - PIXEL_TOLERANCE) << "ball icon " << i;
            EXPECT_LE(topLeft.y, static_cast<float>(c.height) - c.margin + PIXEL_TOLERANCE)
                << "ball icon " << i;
            EXPECT_LE(bottomRight.x, static_cast<float>(c.width) / 2.0f) << "ball icon " << i;
        }

        RunFrames(3);
        EXPECT_EQ(resolutionLines.size(), 1u) << "no layout while the size holds";
        resolutionLines.clear();
    }
}

}  // namespace
