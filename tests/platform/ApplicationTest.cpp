// The frame runner: the order of its calls within a frame, fixed physics steps, limits, input and
// focus delivery, the audio clock, and a rendered run on the offscreen driver.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/MeshBuilder.h"
#include "engine/scene/MeshFilter.h"

using namespace engine;

namespace {

// Time, Input and the quit request are shared by the whole process. They are cleared before each
// test so that it starts from a known state, and again afterwards because a test may leave a quit
// request or a held pointer behind.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Platform::ResetQuit();
    }
    void TearDown() override {
        Time::Reset();
        Input::Reset();
        Platform::ResetQuit();
    }
};

TEST_F(ApplicationTest, HeadlessFrameRunsFrameStepThenFixedStepsInOrder) {
    ApplicationOptions options;
    options.headless = true;
    // Each frame advances time by exactly frameTime, however long it really took, which makes the
    // number of physics steps predictable.
    options.fixedFrameTime = true;
    options.frameTime = 1.0f / 30.0f;
    options.maxFrames = 3;
    options.width = 1080;
    options.height = 1920;
    Application app(options);
    ASSERT_TRUE(app.Start());
    std::vector<std::string> calls;
    app.SetFrameCallback([&] { calls.push_back("frame " + std::to_string(Time::FrameCount())); });
    app.SetPhysicsCallback([&] { calls.push_back("physics"); });
    app.SetPhysicsStep([&](float step) {
        EXPECT_FLOAT_EQ(step, 1.0f / 480.0f);
        calls.push_back("world");
    });
    app.Run();
    EXPECT_TRUE(app.Finished());
    EXPECT_FALSE(app.RunFrame()) << "no frame after the limit";
    // A frame logs one frame call and then 16 pairs of physics and world, 33 entries in all, so
    // index 33 opens the second frame. This is an ASSERT because the checks below index into the
    // list.
    ASSERT_EQ(calls.size(), 3u * (1 + 2 * 16)) << "16 steps of 1/480 s in each 1/30 s frame";
    EXPECT_EQ(calls[0], "frame 1");
    EXPECT_EQ(calls[1], "physics");
    EXPECT_EQ(calls[2], "world");
    EXPECT_EQ(calls[33], "frame 2");
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(app.Stats().Count(), 3);
    EXPECT_GE(app.Stats().Percentile99Milliseconds(), app.Stats().MeanMilliseconds() * 0.99);
}

TEST_F(ApplicationTest, InputFocusAndSoundsReachTheFrameOnTheFrameClock) {
    ApplicationOptions options;
    options.headless = true;
    options.fixedFrameTime = true;
    options.frameTime = 0.1f;
    options.maxSeconds = 1.0;
    Application app(options);
    ASSERT_TRUE(app.Start());
    AudioSource speaker;
    // 8000 samples on one channel at 8000 per second make one second of silence, long enough for
    // the clip to be still playing when its position is read.
    speaker.SetClip(AudioClip::FromSamples(std::vector<std::int16_t>(8000, 0), 1, 8000));
    std::vector<std::string> calls;
    app.SetFocusCallback([&](bool focused) { calls.push_back(focused ? "focus" : "blur"); });
    app.SetFrameCallback([&] {
        calls.push_back("frame touches " + std::to_string(Input::TouchCount()));
        if (Time::FrameCount() == 1) {
            speaker.PlayDelayed(0.25f);
        }
    });
    // Both events are posted before the frame runs. The focus callback must come before the frame
    // callback, and the touch must already be counted in that same frame.
    Input::PointerDown(1, 10, 10);
    Input::FocusChanged(false);
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(calls, (std::vector<std::string>{"blur", "frame touches 1"}));
    app.RunFrame();
    app.RunFrame();
    EXPECT_TRUE(speaker.IsDelayed()) << "0.2 s of the 0.25 s delay have passed";
    app.RunFrame();
    EXPECT_FALSE(speaker.IsDelayed());
    // The delay starts in frame 1 and only the later frames count towards it: after frame 4, 0.3 s
    // have passed, which is 0.05 s into the clip.
    EXPECT_NEAR(speaker.Time(), 0.05f, 1e-4);
    while (app.RunFrame()) {
    }
    EXPECT_EQ(Time::FrameCount(), 10) << "ten frames of 0.1 s reach the one-second limit";
    Platform::Quit();
    EXPECT_TRUE(app.Finished());
}

TEST_F(ApplicationTest, WindowedRunRendersCamerasEveryFrame) {
    // The last argument 0 keeps a driver already chosen in the environment. Both variables have to
    // be set before Start, which brings up video and sound.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ApplicationOptions options;
    options.fixedFrameTime = true;
    options.width = 160;
    options.height = 90;
    options.maxFrames = 5;
    Application app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(Screen::Width(), 160);
    // Declared after the application, so it is destroyed first and its render resources go while
    // the application still exists.
    Scene scene;
    Object& cameraObject = scene.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({0, 0, -5});
    Camera& camera = cameraObject.AddComponent<Camera>();
    // The camera draws into its own 32 by 32 texture, so the pixels read at the end do not depend
    // on the window's size.
    camera.SetTargetTexture(std::make_shared<RenderTexture>(32, 32));
    Object& ball = scene.CreateObject("ball");
    ball.AddComponent<MeshFilter>().SetMesh(MeshBuilder::Sphere(1));
    // Unlit, because the scene has no light and the test needs a known full red value.
    ball.AddComponent<MeshRenderer>().sharedMaterials = {std::make_shared<Material>(ShaderKind::Unlit)};
    scene.Start();
    int frames = 0;
    app.SetFrameCallback([&] {
        ++frames;
        // Moves 0.5 further right each frame, reaching x = 2.5 in the fifth and last one.
        ball.GetTransform().SetPosition({static_cast<float>(frames) * 0.5f, 0, 0});
    });
    auto shot = std::filesystem::temp_directory_path() / ("korvane-app-" + std::to_string(getpid()) + ".png");
    app.RequestScreenshot(shot.string());
    app.Run();
    EXPECT_EQ(frames, 5);
    // file_size throws when the file is missing, so this also fails if no screenshot was written.
    EXPECT_GT(std::filesystem::file_size(shot), 0u) << "the first frame was saved";
    std::filesystem::remove(shot);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(camera.TargetTexture()->ReadPixels(rgba));
    // Rows are 32 pixels of four bytes, red first: pixel (31, 16) starts at byte (16 * 32 + 31) *
    // 4 = 2172. Row 16 lies at the middle of the picture, so the check holds whichever end the
    // rows start from.
    auto red = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * 32 + x) * 4]; };
    EXPECT_EQ(red(31, 16), 255) << "the last frame's ball, moved right, was drawn";
    EXPECT_EQ(red(4, 16), 0);
}

}  // namespace
