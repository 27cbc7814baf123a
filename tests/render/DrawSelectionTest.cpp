// What the render pipeline leaves out: back faces of single-sided materials, renderers outside the
// camera's view and transparent surfaces faded out to nothing; and the frame fence, which keeps the
// renderer at most one frame behind.

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameFence.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "tests/render/RenderFixture.h"

using namespace engine;

namespace {

// An orthographic camera at z = -5 looking along +z; it sees -2..2 on both axes.
const char* CAMERA = R"({"name": "camera", "transform": {"position": [0, 0, -5]},
    "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2,
                    "backgroundColor": [0, 0, 0, 1]}]})";

// A 2x2 quad in the z = 0 plane whose front faces the camera (normal -z) or looks away (+z).
std::string Quad(const std::string& name, bool facingCamera, const std::string& material,
                 const std::string& position = "[0, 0, 0]") {
    // The corners run counterclockwise as seen from +z, so 0,1,2 has its normal along +z, away
    // from the camera at z = -5. Swapping two corners of each triangle, as in 0,2,1, turns the
    // normal to -z.
    const char* indices = facingCamera ? "[0, 2, 1, 0, 3, 2]" : "[0, 1, 2, 0, 2, 3]";
    return R"({"name": ")" + name + R"(", "transform": {"position": )" + position + R"(},
        "components": [{"type": "MeshFilter", "shape": {"kind": "mesh",
            "positions": [[-1, -1, 0], [1, -1, 0], [1, 1, 0], [-1, 1, 0]], "subMeshes": [)" +
           indices + R"(]}}, {"type": "MeshRenderer", "materials": [)" + material + "]}]}";
}

// Gives the camera a new single-sample target on each call, so nothing drawn earlier can show up
// in the pixels read back.
Image RenderInto(Scene& scene) {
    auto& cam = scene.FindRequired("camera").RequireComponent<Camera>();
    cam.SetTargetTexture(std::make_shared<RenderTexture>(SIZE, SIZE, 16, 1));
    EXPECT_TRUE(cam.Render());
    Image image;
    EXPECT_TRUE(cam.TargetTexture()->ReadPixels(image.rgba));
    return image;
}

using DrawSelectionTest = RenderFixture;

TEST_F(DrawSelectionTest, BackFacesShowOnlyForTwoSidedMaterials) {
    // The last case pairs transparency with a back face: being transparent must not make a
    // material two-sided.
    struct Case {
        bool facingCamera;
        const char* material;
        bool shown;
    } cases[] = {
        {true, R"({"shader": "unlit", "color": [0, 1, 0]})", true},
        {false, R"({"shader": "unlit", "color": [0, 1, 0]})", false},
        {false, R"({"shader": "unlit", "color": [0, 1, 0], "twoSided": true})", true},
        {false, R"({"shader": "unlit", "color": [0, 1, 0, 0.5], "transparent": true})", false},
    };
    for (const Case& c : cases) {
        auto scene = Load(std::string(R"({"objects": [)") + CAMERA + "," +
                          Quad("quad", c.facingCamera, c.material) + "]}");
        // The quad spans -1..1 of the visible -2..2, which is pixels 16 to 48, so (32, 32) lies
        // well inside it. The background has no green, while half-transparent green blended over
        // black would come to about 128, so a limit of 100 would still catch it.
        EXPECT_EQ(RenderInto(*scene).At(32, 32).g > 100, c.shown)
            << c.material << (c.facingCamera ? " facing the camera" : " seen from behind");
    }
}

TEST_F(DrawSelectionTest, RenderersOutOfViewAndFadedOutSurfacesCostNoDraw) {
    // One quad for each reason to skip a draw: "aside" spans x 5..7 where the view ends at 2,
    // "behind" sits at z = -8 with the camera at -5, and "faded" is in full view but has alpha 0.
    auto scene =
        Load(std::string(R"({"objects": [)") + CAMERA + "," + Quad("seen", true, R"({"shader": "unlit"})") +
             "," + Quad("aside", true, R"({"shader": "unlit"})", "[6, 0, 0]") + "," +
             Quad("behind", true, R"({"shader": "unlit"})", "[0, 0, -8]") + "," +
             Quad("faded", true, R"({"shader": "unlit", "color": [1, 1, 1, 0], "transparent": true})",
                  "[0, 0, -1]") +
             "]}");
    // DrawCalls() is a running count, so the cost of one render is the difference between before
    // and after.
    auto draws = [&] {
        long long before = RenderPipeline::DrawCalls();
        RenderInto(*scene);
        return RenderPipeline::DrawCalls() - before;
    };
    EXPECT_EQ(draws(), 1) << "only the quad in view is drawn";
    // At x = 1.5 the quad spans 0.5..2.5 and is partly cut off by the view's edge at 2; being
    // partly visible is enough to be drawn.
    scene->FindRequired("aside").GetTransform().SetPosition({1.5f, 0, 0});
    EXPECT_EQ(draws(), 2) << "a renderer moved into view is drawn again";
    auto& faded = scene->FindRequired("faded").RequireComponent<MeshRenderer>();
    // The changes add up: "seen", "aside" and now "faded" make 3, while "behind" stays skipped
    // throughout.
    faded.OwnMaterial().SetColor("_Color", {1, 1, 1, 0.5f});
    EXPECT_EQ(draws(), 3) << "a surface fading in is drawn";
}

}  // namespace

namespace {

using FrameFenceTest = RenderFixture;

TEST_F(FrameFenceTest, KeepsAtMostOneEarlierFrameInFlight) {
    // The fence is static state shared with whatever ran before, so the test first drains it to
    // start from zero.
    engine::FrameFence::WaitAll();
    for (int frame = 0; frame < 3; ++frame) {
        engine::FrameFence::EndFrame();
        EXPECT_LE(engine::FrameFence::Pending(), engine::FrameFence::FRAMES_IN_FLIGHT - 1);
    }
    engine::FrameFence::EndFrame(1);
    EXPECT_EQ(engine::FrameFence::Pending(), 0) << "one frame in flight: each frame waits for itself";
    // Ends a frame without waiting for it specifically, so that WaitAll() may have a frame left to
    // drain.
    engine::FrameFence::EndFrame();
    engine::FrameFence::WaitAll();
    EXPECT_EQ(engine::FrameFence::Pending(), 0);
}

}  // namespace
