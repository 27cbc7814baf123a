// The table as its main camera draws it at every quality level, through Mesa's software renderer into
// a phone's off-screen image: the picture is neither too dark nor washed out, the ball and both main
// flippers show where they are, and lit inserts are brighter than unlit ones. Structure and histograms,
// not golden pixels (KORVANE_TABLE_SHOTS=dir saves the pictures).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TableScene.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "table/TableSwitch.h"

namespace {

constexpr int WIDTH = 360, HEIGHT = 640;  // the default half of a 720x1280 screen

struct Picture {
    std::vector<std::uint8_t> rgba;
    int Luma(int x, int y) const {
        x = std::clamp(x, 0, WIDTH - 1);
        y = std::clamp(y, 0, HEIGHT - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * WIDTH + static_cast<std::size_t>(x)) * 4;
        return (rgba[i] * 299 + rgba[i + 1] * 587 + rgba[i + 2] * 114) / 1000;
    }
    // Mean of the brightness over a square of half size r around a pixel.
    double MeanLuma(int cx, int cy, int r) const {
        double sum = 0;
        int n = 0;
        for (int y = cy - r; y <= cy + r; ++y) {
            for (int x = cx - r; x <= cx + r; ++x, ++n) {
                sum += Luma(x, y);
            }
        }
        return sum / n;
    }
    // Pixels within a square around a pixel that differ from another picture.
    int Changed(const Picture& other, int cx, int cy, int r) const {
        int changed = 0;
        for (int y = std::max(cy - r, 0); y <= std::min(cy + r, HEIGHT - 1); ++y) {
            for (int x = std::max(cx - r, 0); x <= std::min(cx + r, WIDTH - 1); ++x) {
                changed += std::abs(Luma(x, y) - other.Luma(x, y)) > 12;
            }
        }
        return changed;
    }
};

class TableLookTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = new engine::Window();
        ASSERT_TRUE(window->Open("table look test", WIDTH, HEIGHT, false));
        engine::Screen::SetSize(WIDTH, HEIGHT);
    }
    static void TearDownTestSuite() {
        engine::QualitySettings::Set(2, true);
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        engine::QualitySettings::Set(GetParam(), true);
        table.Awake();
        camera = &table.Find("/table/Main Camera").RequireComponent<engine::Camera>();
        camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(
            WIDTH, HEIGHT, 16, std::max(engine::QualitySettings::AntiAliasing(GetParam()), 1)));
    }

    Picture Render(const std::string& name) {
        EXPECT_TRUE(camera->Render());
        Picture picture;
        EXPECT_TRUE(camera->TargetTexture()->ReadPixels(picture.rgba));
        if (const char* dir = std::getenv("KORVANE_TABLE_SHOTS")) {
            engine::Screenshot::SaveRenderTexture(
                *camera->TargetTexture(),
                std::string(dir) + "/level" + std::to_string(GetParam()) + "_" + name + ".png");
        }
        return picture;
    }
    // Where an object's origin shows in the picture, pixels from the bottom left.
    glm::ivec2 OnPicture(const std::string& path) {
        const engine::Vector3 p = camera->WorldToScreenPoint(table.Find(path).GetTransform().Position());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    void Show(const std::string& path, bool shown) {
        for (auto* renderer : table.Find(path).GetComponentsInChildren<engine::MeshRenderer>()) {
            renderer->enabled = shown;
        }
    }

    static engine::Window* window;
    TableScene table;
    engine::Camera* camera = nullptr;
};

engine::Window* TableLookTest::window = nullptr;

TEST_P(TableLookTest, NeitherTooDarkNorWashedOut) {
    const Picture picture = Render("table");
    int histogram[8] = {};
    double sum = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const int luma = picture.Luma(x, y);
            ++histogram[luma / 32];
            sum += luma;
        }
    }
    const double pixels = WIDTH * HEIGHT;
    EXPECT_GT(sum / pixels, 35.0) << "the table is lit";
    EXPECT_LT(sum / pixels, 150.0) << "and not washed out";
    EXPECT_LT(histogram[7] / pixels, 0.08) << "few pixels are blown out to white";
    EXPECT_LT(histogram[0] / pixels, 0.5) << "most of the picture is more than shadow";
    int used = 0;
    for (int bin : histogram) {
        used += bin > pixels * 0.01;
    }
    EXPECT_GE(used, 5) << "the picture spans dark, middle and bright tones";
}

TEST_P(TableLookTest, BallAndBothFlippersShowWhereTheyAre) {
    // The ball waits in the shooter lane at the edge of the view: put it mid-table in front of the camera.
    table.Find("/table/ball")
        .GetTransform()
        .SetPosition(table.Find("/table/extraBall").GetTransform().Position() +
                     engine::Vector3(0.4f, 0.14f, 0.6f));
    const Picture all = Render("ball");
    for (const char* path : {"/table/ball", "/table/hand1Axis/hand1", "/table/hand2Axis/hand2"}) {
        Show(path, false);
        const Picture without = Render("without");
        Show(path, true);
        const glm::ivec2 at = OnPicture(path);
        ASSERT_TRUE(at.x >= 0 && at.x < WIDTH && at.y >= 0 && at.y < HEIGHT) << path << " is in view";
        EXPECT_GT(all.Changed(without, at.x, at.y, 6), 40) << path << " shows at its place on the picture";
    }
}

TEST_P(TableLookTest, LitInsertsAreBrighterThanUnlitOnes) {
    const engine::Object& root = table.Find("/table");
    std::vector<TableSwitch*> lamps = root.GetComponentsInChildren<TableSwitch>();
    ASSERT_FALSE(lamps.empty());
    const Picture unlit = Render("unlit");
    for (TableSwitch* lamp : lamps) {
        lamp->SwitchOn(false);
    }
    const Picture lit = Render("lit");
    int brighter = 0, seen = 0;
    for (TableSwitch* lamp : lamps) {
        const glm::ivec2 at = OnPicture(lamp->GetObject().Path());
        if (at.x < 2 || at.x >= WIDTH - 2 || at.y < 2 || at.y >= HEIGHT - 2) {
            continue;
        }
        ++seen;
        brighter += lit.MeanLuma(at.x, at.y, 1) > unlit.MeanLuma(at.x, at.y, 1) + 40;
    }
    EXPECT_GT(seen, 20) << "most lamps are in view";
    // A few lamps of the top lanes sit behind the pop bumpers and ramps from this camera.
    EXPECT_GE(brighter, seen * 3 / 4) << "lit lamps stand out from their unlit look";
}

INSTANTIATE_TEST_SUITE_P(EveryQualityLevel, TableLookTest, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return engine::QualitySettings::Name(level.param);
                         });

}  // namespace
