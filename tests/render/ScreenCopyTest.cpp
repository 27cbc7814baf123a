// A screen that shows nothing but an off-screen picture edge to edge gets the picture copied, not
// shaded: the result must be the picture as the quad would show it, the right way up. Anything else
// on the quad (a tint, a quad short of the edges, a quad seen from behind) is drawn as before.

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screenshot.h"
#include "tests/render/RenderFixture.h"

using namespace engine;

namespace {

constexpr int PICTURE = 8;  // texels a side: each covers 8x8 screen pixels

// The picture: red, with a green top-right quarter, drawn by "pictureCamera" (layer 1) into a target.
const char* PICTURE_OBJECTS = R"({"name": "pictureCamera", "layer": 1, "transform": {"position": [0, 0, -5]},
    "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1, "cullingLayers": [1],
                    "enabled": false, "backgroundColor": [1, 0, 0, 1]}]},
    {"name": "greenQuarter", "layer": 1, "components": [{"type": "MeshFilter", "shape": {"kind": "mesh",
        "positions": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "subMeshes": [[0, 2, 1, 0, 3, 2]]}},
        {"type": "MeshRenderer", "materials": [{"shader": "unlit", "color": [0, 1, 0]}]}]})";

// The screen: a camera on layer 2 that sees -1..1 on both axes, and a textured quad from x0 to 1.
std::string ScreenObjects(const std::string& x0, const char* indices, const std::string& color) {
    return R"({"name": "screenCamera", "layer": 2, "transform": {"position": [0, 0, -5]},
        "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1, "cullingLayers": [2],
                        "enabled": false, "backgroundColor": [0, 0, 1, 1]}]},
        {"name": "screen", "layer": 2, "components": [{"type": "MeshFilter", "shape": {"kind": "mesh",
            "positions": [[)" +
           x0 + ", -1, 0], [1, -1, 0], [1, 1, 0], [" + x0 + R"(, 1, 0]],
            "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "subMeshes": [)" +
           indices + R"(]}}, {"type": "MeshRenderer", "materials": [{"shader": "unlit", "color": )" + color +
           "}]}]}";
}

std::string Text(glm::ivec3 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

bool Near(glm::ivec3 seen, glm::ivec3 expected) {
    return glm::all(glm::lessThan(glm::abs(seen - expected), glm::ivec3(3)));
}

using ScreenCopyTest = RenderFixture;

TEST_F(ScreenCopyTest, ThePictureReachesTheScreenAsTheQuadShowsIt) {
    const char* facing = "[0, 2, 1, 0, 3, 2]";
    const char* away = "[0, 1, 2, 0, 2, 3]";
    struct Case {
        const char* what;
        int level;
        std::string x0;
        const char* indices;
        std::string color;
        glm::ivec3 bottomLeft, topRight;  // at (4, 4) and (60, 60)
        bool sharpEdge;                   // the pixel left of the picture's red-green edge is pure red
    } cases[] = {
        {"copied, filtered", 2, "-1", facing, "[1, 1, 1]", {255, 0, 0}, {0, 255, 0}, false},
        {"copied, nearest pixel", 0, "-1", facing, "[1, 1, 1]", {255, 0, 0}, {0, 255, 0}, true},
        {"tinted: drawn", 0, "-1", facing, "[0.5, 0.5, 0.5]", {128, 0, 0}, {0, 128, 0}, false},
        {"short of the left edge: drawn", 0, "-0.5", facing, "[1, 1, 1]", {0, 0, 255}, {0, 255, 0}, false},
        {"seen from behind: culled", 0, "-1", away, "[1, 1, 1]", {0, 0, 255}, {0, 0, 255}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualitySettings::Set(c.level, true);
        auto scene = Load(std::string(R"({"objects": [)") + PICTURE_OBJECTS + "," +
                          ScreenObjects(c.x0, c.indices, c.color) + "]}");
        auto& picture = scene->FindRequired("pictureCamera").RequireComponent<Camera>();
        picture.SetTargetTexture(std::make_shared<RenderTexture>(PICTURE, PICTURE, 16, 1));
        auto& quad = scene->FindRequired("screen").RequireComponent<MeshRenderer>();
        quad.SharedMaterial()->SetMainTexture(picture.TargetTexture()->ColorTexture());
        ASSERT_TRUE(picture.Render());
        ASSERT_TRUE(scene->FindRequired("screenCamera").RequireComponent<Camera>().Render());
        Image screen;
        ASSERT_TRUE(Screenshot::ReadScreen(SIZE, SIZE, screen.rgba));
        EXPECT_PRED2(Near, screen.At(4, 4), c.bottomLeft);
        EXPECT_PRED2(Near, screen.At(60, 60), c.topRight);
        if (c.x0 == "-1" && c.indices == facing) {
            EXPECT_EQ(screen.At(31, 48) == c.bottomLeft, c.sharpEdge) << Text(screen.At(31, 48));
        }
    }
    QualitySettings::Set(2, true);
}

}  // namespace
