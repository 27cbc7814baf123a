// Draws small scenes with Mesa's software renderer (SDL's offscreen driver) and checks what they look like.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

constexpr int SIZE = 64;

// Builds a unit sphere from rings + 1 rows of segments + 1 vertices, 17 * 25 = 425 by default. The
// last column repeats the first one's position, so the triangles can close the seam without
// wrapping their indices.
std::shared_ptr<Mesh> Sphere(int rings = 16, int segments = 24) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> triangles;
    for (int r = 0; r <= rings; ++r) {
        float theta = static_cast<float>(M_PI) * r / rings;
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.0f * static_cast<float>(M_PI) * s / segments;
            vertices.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a is a vertex in row r and b the one directly below it in the next row. With 24
            // segments the first cell has a = 0 and b = 25, giving triangles 0,25,1 and 1,25,26.
            // In the first and last rows, where a whole row sits on a pole, one triangle of each
            // cell has no area.
            std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    mesh->SetNormals(vertices);  // a unit sphere's normals are its positions
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    return mesh;
}

// A square in the z = 0 plane facing +z, towards the camera at z = 5: both the normals and the
// counterclockwise corner order say so.
std::shared_ptr<Mesh> Quad(float halfSize) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-halfSize, -halfSize, 0},
                       {halfSize, -halfSize, 0},
                       {halfSize, halfSize, 0},
                       {-halfSize, halfSize, 0}});
    mesh->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    mesh->SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A camera at z = 5 looking down -z; orthographic spans -2..2 on both axes.
RenderPipeline::View Camera(RenderTexture* target, bool perspective) {
    // A null target means the screen. The background's blue of 0.2 reads back as 0.2 * 255 = 51,
    // which is why the tests look for (0, 0, 51) where nothing was drawn.
    RenderPipeline::View view;
    view.position = {0, 0, 5};
    view.view = glm::lookAt(view.position, glm::vec3(0), glm::vec3(0, 1, 0));
    // In the orthographic view 4 units cover 64 pixels, so a world position maps to pixel (x + 2)
    // * 16: x = -1 lands on 16, 0 on 32 and 1 on 48. The perspective view does not keep this
    // scale.
    view.projection = perspective ? glm::perspective(glm::radians(40.0f), 1.0f, 0.1f, 50.0f)
                                  : glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 50.0f);
    view.target = target;
    view.screenWidth = SIZE;
    view.screenHeight = SIZE;
    view.background = {0, 0, 0.2f, 1};
    return view;
}

struct Image {
    std::vector<std::uint8_t> rgba;
    int width = SIZE;
    glm::ivec3 At(int x, int y) const {
        // Rows are stored bottom first, so a larger y is higher up in the picture.
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int Brightness(int x, int y) const {
        glm::ivec3 c = At(x, y);
        return c.r + c.g + c.b;
    }
};

class RenderPipelineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // One window serves the whole suite; it has to be open before any test creates a target or
        // draws.
        window = new Window();
        ASSERT_TRUE(window->Open("render test", SIZE, SIZE, false));
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    // Draws and reads the target straight back. view.target must not be null here, so the test
    // that draws to the screen calls Draw() itself.
    Image Render(const RenderPipeline::View& view, const std::vector<RenderPipeline::Item>& items,
                 const std::vector<RenderPipeline::Light>& lights, glm::vec4 ambient = glm::vec4(0.1f)) {
        EXPECT_TRUE(RenderPipeline::Draw(view, items, lights, ambient));
        Image image;
        EXPECT_TRUE(view.target->ReadPixels(image.rgba));
        return image;
    }
    static Window* window;
};

Window* RenderPipelineTest::window = nullptr;

TEST_F(RenderPipelineTest, LitSphereIsShadedTowardsItsLights) {
    RenderTexture target(SIZE, SIZE);
    auto mesh = Sphere();
    std::vector<std::shared_ptr<Material>> materials{std::make_shared<Material>()};
    // The item holds plain pointers to the mesh and the material list, so both must outlive every
    // Render() call that uses it.
    RenderPipeline::Item sphere{mesh.get(), glm::mat4(1.0f), &materials, nullptr};
    RenderPipeline::Light sun;
    sun.direction = glm::normalize(glm::vec3(1, 0, -0.3f));  // shines from the left towards the right
    Image lit = Render(Camera(&target, true), {sphere}, {sun});
    EXPECT_EQ(lit.At(1, 1), glm::ivec3(0, 0, 51)) << "the corners show the background";
    // The two pixels lie 12 to either side of the centre, so the difference comes from the light's
    // direction. The margin of 150 is on the sum of three channels, which can reach 765.
    EXPECT_GT(lit.Brightness(20, 32), lit.Brightness(44, 32) + 150)
        << "the side facing the light is brighter";
    EXPECT_GT(lit.Brightness(44, 32), 0) << "ambient light reaches the far side";

    // The lamp is added to the same sun, so any change from the first picture is the lamp's doing.
    RenderPipeline::Light lamp;
    lamp.directional = false;
    lamp.position = {0.3f, 1.6f, 1.2f};
    lamp.color = {1, 0, 0};
    // The range is chosen to fall between the two pixels checked. The sphere's surface seen at
    // (32, 14) is about 2.65 from the lamp, just out of reach, while the one at (32, 44) is far
    // closer.
    lamp.range = 2.5f;
    Image lamped = Render(Camera(&target, true), {sphere}, {sun, lamp});
    EXPECT_GT(lamped.At(32, 44).r, lit.At(32, 44).r + 40) << "a red point light reddens the top near it";
    EXPECT_EQ(lamped.At(32, 14), lit.At(32, 14)) << "and leaves the bottom, out of its range, alone";
}

TEST_F(RenderPipelineTest, EmissionGlowsWithoutLightsAndUnlitShowsItsColour) {
    RenderTexture target(SIZE, SIZE);
    auto quad = Quad(1);
    auto lamp = std::make_shared<Material>();
    // With a black base colour and no ambient light or lights, emission is the one thing left that
    // can colour the pixel.
    lamp->SetColor("_Color", {0, 0, 0, 1});
    lamp->SetColor("_EmissionColor", {1, 0.5f, 0, 1});
    auto flat = std::make_shared<Material>(ShaderKind::Unlit);
    flat->SetColor("_Color", {0, 1, 0, 1});
    std::vector<std::shared_ptr<Material>> lampMaterials{lamp}, flatMaterials{flat};
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Material>>* materials;
        glm::ivec3 expected;
    } cases[] = {{"emission", &lampMaterials, {255, 128, 0}}, {"unlit", &flatMaterials, {0, 255, 0}}};
    for (const Case& c : cases) {
        RenderPipeline::Item item{quad.get(), glm::mat4(1.0f), c.materials, nullptr};
        Image image = Render(Camera(&target, false), {item}, {}, glm::vec4(0.0f));
        glm::ivec3 centre = image.At(32, 32);
        // The tolerance allows for rounding: an emission of 0.5 is 127.5 in bytes and may come out
        // as 127 or 128.
        EXPECT_NEAR(centre.r, c.expected.r, 2) << c.name;
        EXPECT_NEAR(centre.g, c.expected.g, 2) << c.name;
        EXPECT_NEAR(centre.b, c.expected.b, 2) << c.name;
    }
}

TEST_F(RenderPipelineTest, PropertyBlockOverridesOnlyItsRenderer) {
    RenderTexture target(SIZE, SIZE);
    auto quad = Quad(0.5f);
    auto shared = std::make_shared<Material>(ShaderKind::Unlit);
    shared->SetColor("_Color", {1, 1, 1, 1});
    std::vector<std::shared_ptr<Material>> materials{shared};
    MaterialPropertyBlock red;
    red.SetColor("_Color", {1, 0, 0, 1});
    // Both items share one mesh and one material list and differ in their position and property
    // block, so a block leaking into the next draw would turn the right quad red as well. The red
    // one is listed first for that to show.
    RenderPipeline::Item left{quad.get(), glm::translate(glm::mat4(1.0f), {-1, 0, 0}), &materials, &red};
    RenderPipeline::Item right{quad.get(), glm::translate(glm::mat4(1.0f), {1, 0, 0}), &materials, nullptr};
    Image image = Render(Camera(&target, false), {left, right}, {});
    // The quads are centred on x = -1 and x = 1, which are pixels 16 and 48.
    EXPECT_EQ(image.At(16, 32), glm::ivec3(255, 0, 0));
    EXPECT_EQ(image.At(48, 32), glm::ivec3(255, 255, 255));
    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(1.0f)) << "the shared material is untouched";
}

TEST_F(RenderPipelineTest, UpdatedVerticesAndTrianglesShowInTheNextDraw) {
    RenderTexture target(SIZE, SIZE);
    auto quad = Quad(0.5f);
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    std::vector<std::shared_ptr<Material>> materials{material};
    RenderPipeline::Item item{quad.get(), glm::mat4(1.0f), &materials, nullptr};
    // 765 is 3 * 255, pure white: an unlit material shows white until it is given a colour.
    EXPECT_EQ(Render(Camera(&target, false), {item}, {}).Brightness(32, 32), 765);
    std::vector<glm::vec3> moved = quad->Vertices();
    // The quad moves from -0.5..0.5 to 1..2, which is pixels 48 to 64. The centre must then show
    // the background, and 56 is the middle of the new place.
    for (glm::vec3& v : moved) {
        v.x += 1.5f;
    }
    // The mesh has been drawn once already, so this checks that a second SetVertices() reaches the
    // picture and not just the first.
    quad->SetVertices(moved);
    Image image = Render(Camera(&target, false), {item}, {});
    EXPECT_EQ(image.At(32, 32), glm::ivec3(0, 0, 51));
    EXPECT_EQ(image.Brightness(56, 32), 765);
    // A mesh with vertices but no triangles is valid: Draw() must still succeed and leave the
    // background.
    quad->SetTriangles({});
    EXPECT_EQ(Render(Camera(&target, false), {item}, {}).At(56, 32), glm::ivec3(0, 0, 51));
}

TEST_F(RenderPipelineTest, MultisampledTargetSmoothsEdgesAndReadsBack) {
    auto mesh = Sphere();
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    std::vector<std::shared_ptr<Material>> materials{material};
    RenderPipeline::Item item{mesh.get(), glm::mat4(1.0f), &materials, nullptr};
    // Counts the pixels that are neither background nor sphere. The sphere is white and the
    // background has no red, so a red value between 10 and 245 can only come from an edge pixel
    // covered in part. With 4 samples such a pixel is a mix in quarters, for example about 64, 128
    // or 191.
    auto partialPixels = [&](int samples) {
        RenderTexture target(SIZE, SIZE, 24, samples);
        Image image = Render(Camera(&target, false), {item}, {});
        int partial = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                int red = image.At(x, y).r;
                partial += red > 10 && red < 245;
            }
        }
        return partial;
    };
    EXPECT_EQ(partialPixels(1), 0) << "without samples every pixel is in or out";
    EXPECT_GT(partialPixels(4), 20) << "with 4 samples the outline blends";
}

TEST_F(RenderPipelineTest, ScreenFrameSavesAsPng) {
    auto quad = Quad(1);
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    material->SetColor("_Color", {1, 1, 0, 1});
    std::vector<std::shared_ptr<Material>> materials{material};
    // Moved up by 1, the quad covers y 0..2, the upper half alone, so a picture saved upside down
    // would fail.
    RenderPipeline::Item item{quad.get(), glm::translate(glm::mat4(1.0f), {0, 1, 0}), &materials, nullptr};
    ASSERT_TRUE(RenderPipeline::Draw(Camera(nullptr, false), {item}, {}, glm::vec4(0.0f)));
    // The process id keeps test programs running at the same time from writing to the same file.
    auto path =
        std::filesystem::temp_directory_path() / ("korvane-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Screenshot::SaveScreen(path.string(), SIZE, SIZE));
    int w = 0, h = 0, n = 0;
    // This stb_image setting is global, so it is set here rather than relying on what other code
    // left. With 0 the rows come as the file stores them, top first.
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    // The pixels are in memory by now; removing the file before the checks means a failed one
    // leaves nothing behind.
    std::filesystem::remove(path);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, SIZE);
    EXPECT_EQ(h, SIZE);
    auto pixel = [&](int x, int y) {
        return glm::ivec3(png[(y * w + x) * 4], png[(y * w + x) * 4 + 1], png[(y * w + x) * 4 + 2]);
    };
    // Rows count from the top here: row 8 is world y = (32 - 8) / 16 = 1.5, inside the quad, and
    // row 56 is y = -1.5, below it.
    EXPECT_EQ(pixel(32, 8), glm::ivec3(255, 255, 0)) << "the quad sits in the upper half of the file";
    EXPECT_EQ(pixel(32, 56), glm::ivec3(0, 0, 51));
    stbi_image_free(png);
}

}  // namespace
