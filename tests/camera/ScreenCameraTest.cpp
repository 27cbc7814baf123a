// The screen camera fills any screen with the main camera's picture: on a portrait phone, a tall
// phone and a landscape screen the quad's corners are the view's corners and it shows the main
// camera's off-screen target, which has the screen's shape at the resolution percentage.

#include <gtest/gtest.h>

#include "camera/MainCamera.h"
#include "camera/ScreenCamera.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/MeshFilter.h"
#include "game/Game.h"
#include "tests/game/TableSceneFixture.h"

namespace {

class ScreenCameraFill : public TableScene {};

TEST_F(ScreenCameraFill, TheQuadCoversTheViewAndShowsTheMainCamerasPicture) {
    struct Case {
        int width, height;  // pixels
    };
    for (const Case c : {Case{720, 1280}, Case{1080, 2340}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Game& game = StartTable(c.width, c.height);
        RunFrames(2);
        const ScreenCamera& screen = *game.screenCamera;
        const engine::MeshData& quad = *screen.mesh->Mesh();
        const engine::Transform& transform = screen.quad->GetTransform();
        for (std::size_t i = 0; i < 4; ++i) {
            const engine::Vector3 corner = quad.positions[i];
            const engine::Vector3 viewport =
                screen.cam->WorldToViewportPoint(transform.TransformPoint(corner));
            EXPECT_NEAR(viewport.x, corner.x < 0.0f ? 0.0f : 1.0f, 1e-4f) << "corner " << i;
            EXPECT_NEAR(viewport.y, corner.y < 0.0f ? 0.0f : 1.0f, 1e-4f) << "corner " << i;
        }
        const MainCamera& camera = *game.mainCamera;
        ASSERT_TRUE(camera.renderTexture);
        EXPECT_EQ(camera.cam->TargetTexture(), camera.renderTexture);
        EXPECT_EQ(screen.meshRenderer->SharedMaterial()->MainTexture(), camera.renderTexture->ColorTexture());
        const int percent = game.graphicsResolution;
        EXPECT_EQ(camera.renderWidth, c.width * percent / 100);
        EXPECT_EQ(camera.renderHeight, c.height * percent / 100);
        EXPECT_NEAR(camera.cam->Aspect(), static_cast<float>(c.width) / static_cast<float>(c.height), 0.01f);
        loop.reset();
    }
}

}  // namespace
