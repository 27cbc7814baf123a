// Scenes from JSON drawn by their cameras with Mesa's software renderer (SDL's offscreen driver).

#include <stb_image.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "tests/render/RenderFixture.h"

using namespace engine;

namespace {

// A camera at z = -5 looking along +z at the origin; orthographic cameras see -2..2 on both axes.
std::string CameraObject(const std::string& extra = "") {
    return R"({"name": "camera", "transform": {"position": [0, 0, -5]},
               "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0, 0, 0.2, 1])" +
           extra + "}]}";
}

// Replaces the camera's target on each call, so one scene can be drawn several times, with
// different sample counts, without an earlier picture showing through.
Image RenderInto(Scene& scene, int samples = 1, const char* camera = "camera") {
    auto& cam = scene.FindRequired(camera).RequireComponent<Camera>();
    cam.SetTargetTexture(std::make_shared<RenderTexture>(SIZE, SIZE, 16, samples));
    EXPECT_TRUE(cam.Render());
    Image image;
    EXPECT_TRUE(cam.TargetTexture()->ReadPixels(image.rgba));
    return image;
}

using SceneRenderTest = RenderFixture;

TEST_F(SceneRenderTest, LitSphereIsShadedTowardsItsLights) {
    // The sun's turn of 90 degrees about y makes it shine towards +x, which is to the right for
    // this camera, so the left side is lit. The lamp stands at negative z because the camera is on
    // that side of the ball. It starts inactive so that the first picture has the sun alone.
    auto scene = Load(R"({
        "materials": {"matte": {"shader": "lit", "color": [1, 1, 1]}},
        "render": {"ambientLight": [0.1, 0.1, 0.1]},
        "objects": [)" +
                      CameraObject() + R"(,
          {"name": "ball", "components": [{"type": "MeshFilter", "shape": {"kind": "sphere", "radius": 1}},
                                          {"type": "MeshRenderer", "materials": ["matte"]}]},
          {"name": "sun", "transform": {"rotation": [0, 90, 0]},
           "components": [{"type": "Light", "lightType": "directional"}]},
          {"name": "lamp", "active": false, "transform": {"position": [0.3, 1.6, -1.2]},
           "components": [{"type": "Light", "lightType": "point", "color": [1, 0, 0], "range": 2.5}]}
        ]})");
    Image lit = RenderInto(*scene);
    EXPECT_EQ(lit.At(1, 1), glm::ivec3(0, 0, 51)) << "the corners show the background";
    EXPECT_GT(lit.Brightness(20, 32), lit.Brightness(44, 32) + 150) << "the side facing the sun is brighter";
    EXPECT_GT(lit.Brightness(44, 32), 0) << "ambient light reaches the far side";

    // Activating the object in the running scene is enough for its light to count in the next
    // render; nothing is loaded again.
    scene->FindRequired("lamp").SetActive(true);
    Image lamped = RenderInto(*scene);
    EXPECT_GT(lamped.At(32, 44).r, lit.At(32, 44).r + 40) << "a red lamp reddens the top near it";
    EXPECT_EQ(lamped.At(32, 14), lit.At(32, 14)) << "and leaves the bottom, out of its range, alone";
}

TEST_F(SceneRenderTest, EmissionGlowsWithoutLightsAndUnlitShowsItsColour) {
    struct Case {
        const char* material;
        glm::ivec3 expected;
    } cases[] = {
        {R"({"shader": "lit", "color": [0, 0, 0], "emission": [1, 0.5, 0]})", {255, 128, 0}},
        {R"({"shader": "unlit", "color": [0, 1, 0]})", {0, 255, 0}},
    };
    // Without ambient light the black lit box can show nothing but its emission. The setting is
    // global, and the fixture's SetUp() puts it back before the next test.
    RenderSettings::SetAmbientLight(glm::vec4(0.0f));
    for (const Case& c : cases) {
        // The material is written inline in the JSON, so each case loads a scene of its own.
        auto scene =
            Load(R"({"objects": [)" + CameraObject(R"(, "orthographic": true, "orthographicSize": 2)") + R"(,
            {"name": "lamp", "components": [{"type": "MeshFilter", "shape": {"kind": "box", "size": [2, 2, 0.1]}},
                                            {"type": "MeshRenderer", "materials": [)" +
                 c.material + "]}]}]}");
        glm::ivec3 centre = RenderInto(*scene).At(32, 32);
        for (int i = 0; i < 3; ++i) {
            // The tolerance covers rounding of half values, as 0.5 * 255 is 127.5.
            EXPECT_NEAR(centre[i], c.expected[i], 2) << c.material;
        }
    }
}

TEST_F(SceneRenderTest, PropertyBlockAndOwnMaterialChangeOnlyTheirRenderer) {
    auto scene = Load(R"({"materials": {"white": {"shader": "unlit"}}, "objects": [)" +
                      CameraObject(R"(, "orthographic": true, "orthographicSize": 2)") + R"(,
        {"name": "left", "transform": {"position": [-1, 0, 0]},
         "components": [{"type": "MeshFilter", "shape": {"kind": "box", "size": [1, 1, 0.1]}},
                        {"type": "MeshRenderer", "materials": ["white"]}]},
        {"name": "right", "transform": {"position": [1, 0, 0]},
         "components": [{"type": "MeshFilter", "shape": {"kind": "box", "size": [1, 1, 0.1]}},
                        {"type": "MeshRenderer", "materials": ["white"]}]}]})");
    auto& left = scene->FindRequired("left").RequireComponent<MeshRenderer>();
    auto& right = scene->FindRequired("right").RequireComponent<MeshRenderer>();
    // Compares the materials themselves, not their colours: both renderers must hold the same
    // object, or the sharing checked further down would mean nothing.
    ASSERT_EQ(left.SharedMaterial(), right.SharedMaterial()) << "named materials are shared";
    MaterialPropertyBlock red;
    red.SetColor("_Color", {1, 0, 0, 1});
    // The block applies to this renderer alone, so the box on the right, using the same material,
    // must stay white.
    left.SetPropertyBlock(red);
    Image image = RenderInto(*scene);
    EXPECT_EQ(image.At(16, 32), glm::ivec3(255, 0, 0));
    EXPECT_EQ(image.At(48, 32), glm::ivec3(255, 255, 255));

    // An empty block removes the override. The left box returning to white shows that the red was
    // never written into the shared material.
    left.SetPropertyBlock(MaterialPropertyBlock());
    // OwnMaterial() separates this renderer from "white" before the colour is set. Setting it
    // through SharedMaterial() would turn the left box blue too.
    right.OwnMaterial().SetColor("_Color", {0, 0, 1, 1});
    image = RenderInto(*scene);
    EXPECT_EQ(image.At(16, 32), glm::ivec3(255, 255, 255)) << "the shared material is untouched";
    EXPECT_EQ(image.At(48, 32), glm::ivec3(0, 0, 255));
    // The library returns the object that the left renderer still uses, so the change reaches it.
    // The right one got its own copy earlier and keeps its blue.
    MaterialLibrary::Find("white")->SetColor("_Color", {0, 1, 0, 1});
    image = RenderInto(*scene);
    EXPECT_EQ(image.At(16, 32), glm::ivec3(0, 255, 0)) << "a shared change shows on every user";
    EXPECT_EQ(image.At(48, 32), glm::ivec3(0, 0, 255)) << "but not on an own copy";
}

TEST_F(SceneRenderTest, ChangedVerticesAndTrianglesShowInTheNextRender) {
    auto scene =
        Load(R"({"objects": [)" + CameraObject(R"(, "orthographic": true, "orthographicSize": 2)") + R"(,
        {"name": "quad", "components": [{"type": "MeshFilter", "shape": {"kind": "box", "size": [1, 1, 0.1]}},
                                        {"type": "MeshRenderer", "materials": [{"shader": "unlit"}]}]}]})");
    auto& filter = scene->FindRequired("quad").RequireComponent<MeshFilter>();
    EXPECT_EQ(RenderInto(*scene).Brightness(32, 32), 765);
    // The positions are edited in place, shifting the box from -0.5..0.5 to 1..2, which is pixels
    // 48 to 64 with 56 in the middle.
    for (Vector3& v : filter.MutableMesh().positions) {
        v.x += 1.5f;
    }
    // Writing through a reference gives the mesh no way to notice, so each round of edits ends
    // with MarkChanged() before the next render.
    filter.MutableMesh().MarkChanged();
    Image moved = RenderInto(*scene);
    EXPECT_EQ(moved.At(32, 32), glm::ivec3(0, 0, 51));
    EXPECT_EQ(moved.Brightness(56, 32), 765);
    // Empties the triangle lists but keeps their number, so the renderer still has its submeshes,
    // with nothing in them to draw.
    for (auto& list : filter.MutableMesh().subMeshes) {
        list.clear();
    }
    filter.MutableMesh().MarkChanged();
    EXPECT_EQ(RenderInto(*scene).At(56, 32), glm::ivec3(0, 0, 51));
}

TEST_F(SceneRenderTest, MultisampledTargetSmoothsEdges) {
    auto scene =
        Load(R"({"objects": [)" + CameraObject(R"(, "orthographic": true, "orthographicSize": 2)") + R"(,
        {"name": "ball", "components": [{"type": "MeshFilter", "shape": {"kind": "sphere", "radius": 1}},
                                        {"type": "MeshRenderer", "materials": [{"shader": "unlit"}]}]}]})");
    // Draws the same scene at the given sample count and counts the blended pixels. The ball is
    // white and the background has no red, so an in-between red marks a pixel that the outline
    // covers in part.
    auto partialPixels = [&](int samples) {
        Image image = RenderInto(*scene, samples);
        int partial = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                partial += image.At(x, y).r > 10 && image.At(x, y).r < 245;
            }
        }
        return partial;
    };
    EXPECT_EQ(partialPixels(1), 0) << "without samples every pixel is in or out";
    EXPECT_GT(partialPixels(4), 20) << "with 4 samples the outline blends";
}

TEST_F(SceneRenderTest, CamerasDrawTheirLayersInDepthOrderToTheScreenAndSaveAsPng) {
    // The HUD camera comes first in the JSON but has the higher depth, so drawing in file order
    // would let the table camera's clear wipe out the button. Layers are given both ways here:
    // cullingLayers lists layer 5 by number, while cullingMask 1 is a bit mask with just the bit
    // of layer 0, where the table is by default.
    auto scene = Load(R"({"objects": [
        {"name": "hudCamera", "transform": {"position": [0, 0, -5]},
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2, "depth": 1,
                         "clearFlags": "depth", "cullingLayers": [5]}]},
        {"name": "tableCamera", "transform": {"position": [0, 0, -5]},
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2, "cullingMask": 1,
                         "backgroundColor": [0, 0, 0.2]}]},
        {"name": "table", "transform": {"position": [0, -1, 0]},
         "components": [{"type": "MeshFilter", "shape": {"kind": "box", "size": [1, 1, 0.1]}},
                        {"type": "MeshRenderer", "materials": [{"shader": "unlit", "color": [1, 1, 0]}]}]},
        {"name": "button", "layer": 5, "transform": {"position": [0, 1, 0]},
         "components": [{"type": "MeshFilter", "shape": {"kind": "box", "size": [1, 1, 0.1]}},
                        {"type": "MeshRenderer", "materials": [{"shader": "unlit", "color": [1, 0, 1]}]}]}]})");
    // Neither camera has a target texture, so both draw to the screen, one over the other.
    Camera::RenderAll();
    auto path =
        std::filesystem::temp_directory_path() / ("korvane-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Screenshot::SaveScreen(path.string(), SIZE, SIZE));
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    // Removed as soon as it is decoded, so that a failed check below leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, SIZE);
    ASSERT_EQ(h, SIZE);
    auto pixel = [&](int x, int y) {
        const stbi_uc* p = png + (y * w + x) * 4;  // the file's first row is the top one
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Row 16 from the top is world y = (32 - 16) / 16 = 1, the button's centre; row 48 is y = -1,
    // the table's.
    EXPECT_EQ(pixel(32, 16), glm::ivec3(255, 0, 255)) << "the HUD layer, drawn last, at the top";
    EXPECT_EQ(pixel(32, 48), glm::ivec3(255, 255, 0)) << "the table, kept by the depth-only clear";
    // A corner that neither box covers: the table camera's background must survive the HUD
    // camera's clear as well.
    EXPECT_EQ(pixel(4, 4), glm::ivec3(0, 0, 51));
    stbi_image_free(png);
}

}  // namespace
