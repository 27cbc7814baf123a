// korvane: the table scene in a window, or headless on a fixed frame time for tests and benchmarks.

#include <sys/resource.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Report.h"
#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "game/PlayDriver.h"
#include "game/PlayStats.h"
#include "hud/Hud.h"
#include "net/ServerAddress.h"

namespace {
constexpr int EXIT_BAD_FLAGS = 2;

engine::ApplicationOptions RunnerOptions(const Options& options) {
    engine::ApplicationOptions runner;
    runner.headless = options.headless;
    runner.width = options.windowWidth;
    runner.height = options.windowHeight;
    if (options.fixedDeltaTime || options.headless) {
        runner.fixedFrameTime = true;
        runner.frameTime = static_cast<float>(options.fixedDeltaTime.value_or(Options::HEADLESS_DELTA_TIME));
    }
    runner.maxFrames = options.frames.value_or(0);
    runner.maxSeconds = options.simSeconds.value_or(0.0);
    return runner;
}

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

Report MakeReport(GameLoop& loop) {
    const Game& game = loop.GetGame();
    const engine::FrameStats& stats = loop.Runner().Stats();
    Report report;
    report.state = Game::StateName(game.state);
    report.score = game.score;
    report.balls = game.balls;
    report.frames = engine::Time::FrameCount();
    report.simulatedSeconds = engine::Time::TimeSinceStart();
    report.physicsSteps = loop.PhysicsSteps();
    report.frameCpuMeanMs = stats.MeanMilliseconds();
    report.frameCpuP99Ms = stats.Percentile99Milliseconds();
    report.cameraState = MainCamera::StateName(game.mainCamera->state);
    report.cameraTravel = game.mainCamera->travel;
    report.ballOutOfViewFrames = game.mainCamera->ballOutOfViewFrames;
    report.frameMedianMs = stats.MedianMilliseconds();
    report.peakMemoryMb = PeakMemoryMegabytes();
    report.sounds = engine::AudioSource::PlayCounts();
    report.qualityLevel = game.graphicsQualityLevel;
    if (Hud::instance != nullptr) {
        for (const Hud::ShownWidget& widget : Hud::instance->ShownWidgets()) {
            report.hud.push_back({widget.object, widget.text});
        }
    }
    const PlayStats& play = PlayStats::Get();
    report.gamesStarted = play.gamesStarted;
    report.gamesOver = play.gamesOver;
    report.ballsDrained = play.ballsDrained;
    report.hits = play.hits;
    report.maxBallSpeed = play.maxBallSpeed;
    report.ballEscapes = play.ballEscapes;
    report.longestStillSeconds = play.longestStillSeconds;
    // Every state a shot can enter, from the RPM step to the ball-saved sequence.
    for (std::uint8_t shot = Game::STATE_SHOW_RPM; shot <= Game::STATE_BALL_SAVED; ++shot) {
        report.cutScenes[Game::StateName(shot)] = game.ruleCounters.cutScenes[shot];
    }
    report.features = game.ruleCounters.features;
    report.bestScore = game.ruleCounters.bestScore;
    return report;
}
#ifdef __EMSCRIPTEN__
GameLoop* browserLoop = nullptr;  // the page's one game, for the page's hooks below

bool TableRuns() {
    return browserLoop != nullptr && browserLoop->TableStarted();
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
/// The controller's state name ("STATE_MAIN_MENU", ...) for the page's scripts and its browser test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvane_game_state() {
    return TableRuns() ? Game::StateName(browserLoop->GetGame().state) : "";
}

/// The --report JSON of the game as it is now; "" before the table runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvane_report() {
    static std::string json;
    json = TableRuns() ? MakeReport(*browserLoop).ToJson() : "";
    return json.c_str();
}

/// Nudges in the controller's current run of shakes (each a strong acceleration taken in play).
extern "C" EMSCRIPTEN_KEEPALIVE int korvane_nudges() {
    return TableRuns() ? browserLoop->GetGame().shakes : 0;
}

/// Where the HUD object at path (as the report's "hud" names it) is on the screen: "x y" in drawable
/// pixels from the top left; "" when there is no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvane_widget_point(const char* path) {
    static std::string point;
    point.clear();
    if (!TableRuns() || Hud::instance == nullptr) {
        return "";
    }
    if (const engine::Object* object = browserLoop->Scene().FindOptional(path)) {
        const engine::Vector3 screen =
            Hud::instance->hudCamera->WorldToScreenPoint(object->GetTransform().Position());
        point = std::to_string(screen.x) + " " +
                std::to_string(static_cast<float>(engine::Screen::Height()) - screen.y);
    }
    return point.c_str();
}
#endif

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> parsed =
        Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::cerr << "korvane: " << error << '\n';
        return EXIT_BAD_FLAGS;
    }
    const Options& options = *parsed;
    if (!options.dataDirectory.empty()) {
        engine::DataDirectory::Set(options.dataDirectory);
    }
    if (!options.serverHost.empty()) {
        ServerAddress::SetHost(options.serverHost);
    }
    if (options.seed) {
        Game::randomSeed = *options.seed;
    }
    PlayDriver driver;
    PlayDriver::Settings play;
    play.play = options.play;
    play.autoplay = options.autoplay;
    play.recordPath = options.recordPath;
    play.replayPath = options.replayPath;
    if (!options.nick.empty()) {
        play.nick = options.nick;
    }
    if (!driver.Open(play, error)) {
        std::cerr << "korvane: " << error << '\n';
        return 1;
    }
    engine::ApplicationOptions runnerOptions = RunnerOptions(options);
    // The table starts on the recorded screen: laid out for another, it would start from other widgets.
    driver.ReplayScreen(runnerOptions.width, runnerOptions.height);
    if (!options.replayPath.empty() && runnerOptions.maxFrames == 0 && runnerOptions.maxSeconds <= 0.0) {
        runnerOptions.maxFrames =
            std::max<std::int64_t>(1, driver.ReplayFrames());  // a replay ends with its recording
    }
    try {
        GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), runnerOptions,
                      options.startUpScenes);
        if (!loop.Start()) {
            std::cerr << "korvane: cannot open a window\n";
            return 1;
        }
        if (!options.startUpScenes) {
            driver.Attach(loop);  // the drivers work on the table, which the start-up scenes load later
        }
        if (!options.screenshotPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(options.screenshotPath,
                                    ignored);  // a stale picture must not pass for this run's
            loop.ScreenshotLastFrame(options.screenshotPath);
        }
#ifdef __EMSCRIPTEN__
        browserLoop = &loop;  // the browser runs the frames after main has returned to it
#endif
        loop.Run();
        // A run without a limit ends when the window closes: the frame it shows then is the last one.
        if (!options.screenshotPath.empty() && !loop.LastFrameSaved()) {
            engine::Screenshot::SaveScreen(options.screenshotPath, engine::Screen::Width(),
                                           engine::Screen::Height());
        }
        if (!options.screenshotPath.empty() && !std::filesystem::exists(options.screenshotPath)) {
            std::cerr << "korvane: cannot write " << options.screenshotPath << '\n';
            return 1;
        }
        if (!driver.Finish(error)) {
            std::cerr << "korvane: " << error << '\n';
            return 1;
        }
        if (!options.reportPath.empty() && !MakeReport(loop).Write(options.reportPath, error)) {
            std::cerr << "korvane: " << error << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "korvane: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
