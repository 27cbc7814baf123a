// The korvane executable run as a player or a CI job would run it: flags in, exit code and files out.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run left behind. The exit code is -1 if the command did not exit normally; real codes
// run from 0 to 255, so no expectation can match it by accident.
struct RunResult {
    int exitCode = -1;
    std::string errorOutput;
};

class KorvaneApp : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side apart. Clearing the folder
        // first removes what an earlier process with the same id may have left.
        directory =
            fs::temp_directory_path() / ("korvane-app-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    // Runs korvane with args (the data directory is always the test's own) and collects stderr.
    RunResult Korvane(const std::string& args) const {
        // Overwritten by each run, so errorOutput holds the messages of the latest run only. The
        // data directory, in contrast, lasts for the whole test, which lets a second run read the
        // first one's settings.
        const fs::path errors = directory / "stderr.txt";
        // The shell splits args into words, so callers put single quotes around the paths they
        // pass.
        const std::string command = std::string(KORVANE_BINARY_DIR) + "/korvane --data-dir '" +
                                    (directory / "data").string() + "' " + args + " 2> '" + errors.string() +
                                    "' > /dev/null";
        RunResult run;
        // Returns when korvane has ended, so its output files can be read right after.
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errors);
        run.errorOutput.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return run;
    }

    // Reads the report of the latest run that was given this path. Parsing throws if there is no
    // valid JSON, so the tests assert the exit code first to get the clearer message.
    nlohmann::json ReadReport() const {
        std::ifstream in(directory / "report.json");
        return nlohmann::json::parse(in);
    }

    fs::path directory;
};

TEST_F(KorvaneApp, RejectsABadFlagWithOneLineAndExitCode2) {
    // Covers an unknown flag, flags without their value, numbers out of range or not numeric,
    // incomplete or empty window sizes, and pairs that exclude each other, such as a screenshot of
    // a run without a window.
    const char* badArguments[] = {
        "--frobnicate",
        "--frames",
        "--frames 0",
        "--frames ten",
        "--sim-seconds -1",
        "--fixed-dt 0",
        "--seed -3",
        "--window 640",
        "--window 0x480",
        "--frames 5 --sim-seconds 1",
        "--headless --screenshot shot.png",
        "--server-host",
    };
    for (const char* arguments : badArguments) {
        const RunResult run = Korvane(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        // Must come before the next check: for empty output find returns npos and size() - 1 wraps
        // round to the same value, so the two would compare equal.
        ASSERT_FALSE(run.errorOutput.empty()) << arguments;
        // The first line break is also the last character, which means exactly one line, properly
        // ended.
        EXPECT_EQ(run.errorOutput.find('\n'), run.errorOutput.size() - 1)
            << arguments << ": " << run.errorOutput;
    }
}

// Three simulated seconds take the program past its warm-up into the menu. The report is then
// checked for the values of a run in which nobody has played.
TEST_F(KorvaneApp, HeadlessRunReachesTheMainMenuAndReportsIt) {
    const RunResult run = Korvane("--headless --sim-seconds 3 --seed 7 --report '" +
                                  (directory / "report.json").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const nlohmann::json report = ReadReport();
    EXPECT_EQ(report.at("state"), "STATE_MAIN_MENU");
    EXPECT_EQ(report.at("score"), 0);
    EXPECT_EQ(report.at("frames"), 180);  // 3 s at the headless 1/60 s
    EXPECT_NEAR(report.at("simulated_seconds").get<double>(), 3.0, 1e-3);
    // 3 s * 480 = 1440 steps; one more or less is allowed because the frame times are added up in
    // floating point.
    EXPECT_GE(report.at("physics_steps").get<long long>(), 1439);  // 480 steps a second
    EXPECT_LE(report.at("physics_steps").get<long long>(), 1441);
    EXPECT_TRUE(report.at("balls").is_number_integer());
    EXPECT_EQ(report.at("best_score"), 0);
    EXPECT_EQ(report.at("cut_scenes").size(), 15u);  // every state a shot enters, none played yet
    EXPECT_EQ(report.at("cut_scenes").at("STATE_SHOW_NITROS"), 0);
    EXPECT_EQ(report.at("features").at("mode:korvane"), 0);
    EXPECT_EQ(report.at("features").at("gear:5"), 0);
    // Timings depend on the machine, so they are only required to have been measured.
    EXPECT_GT(report.at("frame_cpu_mean_ms").get<double>(), 0.0);
    EXPECT_GT(report.at("frame_cpu_p99_ms").get<double>(), 0.0);
    EXPECT_EQ(report.at("camera_state"), "STATE_IDLE");        // the attract flight has the camera
    EXPECT_GT(report.at("camera_travel").get<double>(), 1.0);  // and flies it
    EXPECT_EQ(report.at("ball_out_of_view_frames"), 0);        // no play yet
    // The menu music starts 0.5 s and the menu, with the HUD's engine sound, 2 s after start-up.
    EXPECT_EQ(report.at("sounds"), (nlohmann::json{{"hudEngineSpeaker", 1}, {"menuMusicSpeaker", 1}}));
    // The test creates only the folder above "data", so korvane itself made the data directory and
    // wrote its settings there.
    EXPECT_TRUE(fs::exists(directory / "data" / "config.dat"));
}

// Three runs share one data directory: the first stores the language, the second must take it from
// there, and the third starts over in English.
TEST_F(KorvaneApp, TheReportListsTheShownWidgetsInTheConfiguredLanguageFromTheTop) {
    // The first run on a Polish system writes Polish into config.dat; the next run reads it.
    setenv("KORVANE_LANGUAGE", "pl", 1);
    ASSERT_EQ(Korvane("--headless --frames 2").exitCode, 0);
    // Cleared before the second run, since the child process inherits the environment. Polish can
    // then come only from config.dat.
    unsetenv("KORVANE_LANGUAGE");
    const std::string report =
        "--headless --sim-seconds 3 --report '" + (directory / "report.json").string() + "'";
    ASSERT_EQ(Korvane(report).exitCode, 0);
    // Gives a readable placeholder for a widget that is not in the report, so the comparison fails
    // with the expected text beside it and does not throw.
    auto textOf = [](const nlohmann::json& hud, const std::string& object) {
        for (const auto& widget : hud) {
            if (widget.at("object") == object) {
                return widget.at("text").get<std::string>();
            }
        }
        return std::string("(not shown)");
    };
    const nlohmann::json polish = ReadReport().at("hud");
    EXPECT_EQ(textOf(polish, "/HUD/menuTitle"), "Menu główne");
    EXPECT_EQ(textOf(polish, "/HUD/menuButtonPlay"), "Graj");
    EXPECT_EQ(textOf(polish, "/HUD/menuButtonAbout"), "O grze");
    std::vector<std::string> order;
    for (const auto& widget : polish) {
        order.push_back(widget.at("object"));
    }
    // Positions in the report's order, so a smaller one means that the widget is listed further
    // up.
    const auto at = [&order](const char* object) { return std::find(order.begin(), order.end(), object); };
    EXPECT_LT(at("/HUD/menuTitle"), at("/HUD/menuButtonPlay"));
    EXPECT_LT(at("/HUD/menuButtonPlay"), at("/HUD/menuButtonSettings"));
    EXPECT_LT(at("/HUD/menuButtonHighscores"), at("/HUD/menuButtonAbout"));

    fs::remove_all(directory / "data");  // a first run in English
    setenv("KORVANE_LANGUAGE", "en", 1);
    ASSERT_EQ(Korvane(report).exitCode, 0);
    // The variable would otherwise stay set for the tests that run later in this process.
    unsetenv("KORVANE_LANGUAGE");
    const nlohmann::json english = ReadReport().at("hud");
    EXPECT_EQ(textOf(english, "/HUD/menuTitle"), "Main menu");
    EXPECT_EQ(textOf(english, "/HUD/menuButtonPlay"), "Play");
}

// 12 frames * 0.05 s = 0.6 s. The run also passes a server host with a value, which must be
// accepted, while the bare flag is refused.
TEST_F(KorvaneApp, FixedFrameTimeAndFrameCountSetTheRunsLength) {
    const RunResult run =
        Korvane("--headless --frames 12 --fixed-dt 0.05 --server-host 127.0.0.1 --report '" +
                (directory / "report.json").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const nlohmann::json report = ReadReport();
    EXPECT_EQ(report.at("frames"), 12);
    EXPECT_NEAR(report.at("simulated_seconds").get<double>(), 0.6, 1e-4);
    EXPECT_EQ(report.at("state"), "STATE_WARM_UP");  // the menu comes 2 s after start-up
}

// Runs without --headless, so the machine needs a display. The half second of frames (30 / 60)
// gives the program time to draw before the picture is judged by statistics and not compared with
// a stored image.
TEST_F(KorvaneApp, WindowedRunSavesAPictureOfTheLitTable) {
    const fs::path shot = directory / "shot.png";
    const RunResult run =
        Korvane("--frames 30 --fixed-dt 0.0166667 --window 360x640 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    int width = 0, height = 0, channels = 0;
    // Asks for four channels whatever the file holds, so the loop below can step by 4 bytes per
    // pixel; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
    std::set<std::uint32_t> colours;
    int lit = 0;  // pixels brighter than a fifth of full scale
    // Uses the size that was read and not 360x640, so a picture of the wrong size is still walked
    // within its bounds.
    for (int i = 0; i < width * height; ++i) {
        const stbi_uc* p = pixels + 4 * i;
        // Packs red, green and blue into one number, so the set counts distinct colours; alpha is
        // left out.
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        // 51 is a fifth of 255, and three channels together must exceed 3 * 51 = 153. A pure blue
        // of 200 counts as lit, a grey of 50 (sum 150) does not.
        lit += (p[0] + p[1] + p[2]) > 3 * 51 ? 1 : 0;
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 100u) << "shaded surfaces, not flat fills";
    // At 360x640 this asks for more than 11520 lit pixels, a twentieth of the picture.
    EXPECT_GT(lit, width * height / 20) << "a lit table, not a dark screen";
}

}  // namespace

namespace {

// Ten minutes of the bot playing the table start every sound of plain play: flippers, plunger,
// kickers, pop bumpers, the ball's engine, the plates' hum, lamps and lamp rows, the serve and the music.
TEST_F(KorvaneApp, AutoplaySoundsTheTable) {
    const RunResult run = Korvane("--headless --play --autoplay --sim-seconds 600 --report '" +
                                  (directory / "report.json").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const nlohmann::json report = ReadReport();
    // Stops here if the bot never got a game going, since the list of silent speakers would then
    // say nothing useful.
    ASSERT_GE(report.at("games_started").get<int>(), 1);
    const nlohmann::json& sounds = report.at("sounds");
    for (const char* speaker : {"upSpeaker", "downSpeaker", "pushSpeaker", "bumperSpeaker", "bounceSpeaker",
                                "engineSpeaker", "voltageSpeaker", "switchOnSpeaker", "switchSpeaker",
                                "ignitionSpeaker", "garageMusicSpeaker", "gameMusicSpeaker", "goSpeaker"}) {
        // A speaker that did not play may be absent from the report; value() counts it as 0 where
        // at() would throw, so the loop goes on and names each silent speaker.
        EXPECT_GE(sounds.value(speaker, 0), 1) << speaker;
    }
}

}  // namespace
