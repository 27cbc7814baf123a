// The text renderer with real FreeType and real rendering (Mesa, offscreen): ink lands where the
// glyphs are, the eight outline copies surround the text, and the queue paints one request a frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/TextComponents.h"
#include "engine/text/TextMesh.h"
#include "hud/TextRenderer.h"

namespace {

// The renderer as the table scene builds it: a camera one unit tall and nine text meshes.
const char* SCENE = R"({"objects": [{"name": "TextRenderer", "layer": 6,
  "components": [{"type": "TextRenderer"}],
  "children": [
    {"name": "camera", "layer": 6, "transform": {"position": [0, 0, -2]},
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 0.5, "nearClipPlane": 0.1,
                     "farClipPlane": 10, "cullingLayers": [6], "enabled": false}]},
    {"name": "text", "layer": 6, "transform": {"position": [0, 0, -0.01]},
     "components": [{"type": "TextMesh", "font": "display", "characterSize": 0.5}]},
    {"name": "textOutlineTL", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineTM", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineTR", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineCL", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineCR", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineBL", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineBM", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]},
    {"name": "textOutlineBR", "layer": 6, "components": [{"type": "TextMesh", "characterSize": 0.5}]}
  ]}]})";

// The clear colour is fully transparent, so alpha alone tells ink from background.
const engine::Color CLEAR{0, 0, 0, 0}, WHITE{1, 1, 1, 1}, RED{1, 0, 0, 1};

// A copy of a painted texture, four bytes to a pixel. The tests take row 0 as the bottom one.
struct Pixels {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Rows follow each other without padding: at width 256, pixel (2, 1) starts at byte (256 + 2)
    // * 4 = 1032. Coordinates are not checked, so callers keep them inside the texture.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
    // Pixels whose colour is close to (r, g, b) and opaque, inside [x0, x1) x [y0, y1).
    int Count(int r, int g, int b, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                // The tolerance lets in smoothed edges: a grey of 200 still counts as white (55
                // away), one of 170 does not (85 away). White and red differ by 255 in green and
                // blue, so no pixel counts as both.
                if (p[3] > 128 && std::abs(p[0] - r) < 80 && std::abs(p[1] - g) < 80 &&
                    std::abs(p[2] - b) < 80) {
                    ++n;
                }
            }
        }
        return n;
    }
};

// One window serves the whole suite, as painting needs its graphics context, while the scene and
// its renderer are built anew for each test.
class TextRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must be set before the window opens, since SDL picks its video driver then. The final 0
        // keeps a value that the environment already has.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = new engine::Window();
        ASSERT_TRUE(window->Open("text test", 64, 64, false));
        engine::Screen::SetSize(64, 64);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        // Every component type named in SCENE has to be registered before the text is loaded.
        engine::ComponentRegistry registry;
        engine::MeshFilter::Register(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterTextComponents(registry);
        registry.Register<TextRenderer>("TextRenderer");
        scene = engine::SceneLoader::LoadText(SCENE, "text.json", registry);
        scene->Start();
        renderer = TextRenderer::instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_NE(renderer, nullptr);
    }
    // Queues one request and runs one update, which paints it at once only if nothing else is
    // queued and no pause is pending. The new texture on each call means that no earlier request
    // is replaced and no earlier ink is counted.
    Pixels Paint(const std::string& text, const engine::Color& tc, const engine::Color& oc, float outline,
                 int width = 256, int height = 64) {
        auto texture = std::make_shared<engine::RenderTexture>(width, height, 16);
        renderer->RenderText(texture, text, CLEAR, tc, oc, outline);
        renderer->ManagedUpdate();
        Pixels pixels;
        pixels.width = width;
        pixels.height = height;
        EXPECT_TRUE(texture->ReadPixels(pixels.rgba));
        return pixels;
    }

    static engine::Window* window;
    std::unique_ptr<engine::Scene> scene;
    // Borrowed from the scene, which owns it; valid only while that scene lives.
    TextRenderer* renderer = nullptr;
};

engine::Window* TextRendererTest::window = nullptr;

TEST_F(TextRendererTest, PolishTextHasInkWhereItsGlyphsAreAndNoneAround) {
    // One wide letter in the middle of the texture: ink in its middle third, none near the edges.
    const Pixels letter = Paint("Ż", WHITE, RED, 0.0f);
    EXPECT_GT(letter.Count(255, 255, 255, 96, 8, 160, 56), 100);
    EXPECT_EQ(letter.Count(255, 255, 255, 0, 0, 64, 64), 0);
    EXPECT_EQ(letter.Count(255, 255, 255, 192, 0, 256, 64), 0);

    // A whole Polish phrase spans the texture; each diacritic letter alone leaves ink of its own.
    const Pixels phrase = Paint("ZAŻÓŁĆ GĘŚLĄ JAŹŃ", WHITE, RED, 0.0f);
    // The outer quarters that had to stay empty for one letter must hold ink here.
    EXPECT_GT(phrase.Count(255, 255, 255, 0, 0, 64, 64), 20);
    EXPECT_GT(phrase.Count(255, 255, 255, 192, 0, 256, 64), 20);
    for (const char* text : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ą", "Ę", "Ł", "Ś", "–"}) {
        EXPECT_GT(Paint(text, WHITE, RED, 0.0f).Count(255, 255, 255, 0, 0, 256, 64), 20) << text;
    }
    // An empty text is still painted: the texture can be read and holds no ink.
    EXPECT_EQ(Paint("", WHITE, RED, 0.0f).Count(255, 255, 255, 0, 0, 256, 64), 0);
}

TEST_F(TextRendererTest, TheEightOutlineCopiesSurroundTheText) {
    // A thick bar: red shows just outside it on every side once the outline is on, never without it.
    const Pixels plain = Paint("I", WHITE, RED, 0.0f, 128, 128);
    EXPECT_EQ(plain.Count(255, 0, 0, 0, 0, 128, 128), 0);
    const Pixels outlined = Paint("I", WHITE, RED, 1.0f, 128, 128);
    // The limits start reversed, so if no pixel matches, left stays 128 and right 0, and the
    // ASSERT_LT below stops the test.
    int left = 128, right = 0, bottom = 128, top = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const std::uint8_t* p = outlined.At(x, y);
            // Green separates the white letter from its red outline, so the box found is that of
            // the letter alone.
            if (p[3] > 128 && p[0] > 200 && p[1] > 200) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    }
    ASSERT_LT(left, right);
    const int midX = (left + right) / 2, midY = (bottom + top) / 2;
    // Each strip is six pixels deep and starts right next to the letter. Count leaves out its end
    // coordinate, so with left = 50 this one covers columns 44 to 49, while the right and top
    // strips have to begin at + 1.
    EXPECT_GT(outlined.Count(255, 0, 0, left - 6, midY - 4, left, midY + 4), 0) << "left";
    EXPECT_GT(outlined.Count(255, 0, 0, right + 1, midY - 4, right + 7, midY + 4), 0) << "right";
    EXPECT_GT(outlined.Count(255, 0, 0, midX - 2, top + 1, midX + 2, top + 7), 0) << "top";
    EXPECT_GT(outlined.Count(255, 0, 0, midX - 2, bottom - 6, midX + 2, bottom), 0) << "bottom";
    EXPECT_EQ(outlined.Count(255, 0, 0, midX - 1, midY - 1, midX + 1, midY + 1), 0)
        << "the text stays on top";
    for (engine::TextMesh* copy : {renderer->textOutlineMeshTL, renderer->textOutlineMeshBR}) {
        EXPECT_TRUE(copy->GetObject().ActiveSelf());
    }
    // The shift of a copy is 0.05 times the outline: 1.0 gives 0.05 here, and 0.5 gives 0.025
    // below. TL moves towards negative x, BR towards negative y.
    EXPECT_FLOAT_EQ(renderer->textOutlineMeshTL->GetTransform().LocalPosition().x, -0.05f);
    // An outline this thin switches the copies off instead of drawing them almost exactly under
    // the text.
    Paint("I", WHITE, RED, 0.001f);
    EXPECT_FALSE(renderer->textOutlineMeshTL->GetObject().ActiveSelf());
    Paint("I", WHITE, RED, 0.5f);
    EXPECT_FLOAT_EQ(renderer->textOutlineMeshBR->GetTransform().LocalPosition().y, -0.025f);
}

TEST_F(TextRendererTest, OneQueuedPaintPerFrameAndRequestsForATextureCoalesce) {
    auto a = std::make_shared<engine::RenderTexture>(64, 16, 16);
    auto b = std::make_shared<engine::RenderTexture>(64, 16, 16);
    renderer->RenderText(a, "1", CLEAR, WHITE, RED, 0);
    renderer->RenderText(a, "2", CLEAR, WHITE, RED, 0);
    renderer->RenderText(b, "B", CLEAR, WHITE, RED, 0);
    renderer->RenderText(a, "3", CLEAR, WHITE, RED, 0);  // A keeps its place, with the newest text
    // Four requests for two textures leave two entries, as a waiting request is updated in place.
    ASSERT_EQ(renderer->list.size(), 2u);
    // Paints is a running total, so the test compares differences from here on.
    const long long before = renderer->Paints();
    renderer->ManagedUpdate();
    EXPECT_EQ(renderer->Paints(), before + 1);
    EXPECT_EQ(renderer->PaintedText(a->ColorTexture().get()), "3");
    // A texture that has not been painted yet reports an empty text.
    EXPECT_EQ(renderer->PaintedText(b->ColorTexture().get()), "");
    renderer->ManagedUpdate();
    EXPECT_EQ(renderer->PaintedText(b->ColorTexture().get()), "B");
    // With the queue empty an update paints nothing, so the total stays at two more than before.
    renderer->ManagedUpdate();
    EXPECT_EQ(renderer->Paints(), before + 2);

    // Paused frames count only while something waits.
    renderer->PauseFrames(3);
    // Nothing waits during this update, so it must not use up one of the three paused frames. If
    // it did, the third pass of the loop below would already paint.
    renderer->ManagedUpdate();
    renderer->RenderText(a, "4", CLEAR, WHITE, RED, 0);
    for (int frame = 1; frame <= 3; ++frame) {
        renderer->ManagedUpdate();
        EXPECT_EQ(renderer->Paints(), before + 2) << frame;
    }
    // The pause is used up, so the fourth update with a waiting request paints it.
    renderer->ManagedUpdate();
    EXPECT_EQ(renderer->Paints(), before + 3);
}

TEST_F(TextRendererTest, TextWiderThanTheTextureIsShrunkToFitAndShortTextIsNot) {
    Paint("A VERY LONG CAPTION THAT OVERHANGS", WHITE, RED, 0, 128, 32);
    // Fitting scales the renderer's own transform, which carries the text and its outline copies
    // together.
    const float s = renderer->GetTransform().LocalScale().x;
    EXPECT_LT(s, 1.0f);
    const engine::Bounds bounds = renderer->textMeshRenderer->WorldBounds();
    // Centre plus extents is the upper right corner of the text, and viewport x = 1 is the right
    // edge of the view. The text must end there within 2 %, so it is shrunk just enough to fill
    // the width and no further.
    const engine::Vector3 corner = renderer->eye->WorldToViewportPoint(bounds.center + bounds.extents);
    EXPECT_NEAR(corner.x, 1.0f, 0.02f);
    // Painted after the long caption on purpose: the scale must return to 1 rather than carry over
    // from the previous text.
    Paint("OK", WHITE, RED, 0, 128, 32);
    EXPECT_FLOAT_EQ(renderer->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
