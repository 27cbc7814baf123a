// Two scripted runs of the korvane app from recorded input (--replay): the first starts a game from
// the menu, launches the ball, pauses and leaves through the exit button (the game is saved); the
// second resumes it from the menu and pauses again during the countdown, before anything moves. The
// table written by the second exit equals the one the first saved: score, balls, lamps, timers and the
// ball's position and velocity came back as they were.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "game/GameLoop.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 720, HEIGHT = 1280;
// Bytes of the camera record at the start of save.dat: its glide back after a resume may leave it
// elsewhere; every record after it is the table's.
constexpr std::size_t CAMERA_RECORD = 2 + 9 * 12 + 2 * 4;

struct Point {
    float x = 0, y = 0;
};

struct Taps {
    Point play, agree, back, exit, resume, rightHalf;
};

// Where the buttons are on a 720 x 1280 screen, from the real scene.
Taps FindButtons(const fs::path& data) {
    engine::DataDirectory::Set(data.string());
    engine::Time::Reset();
    engine::ApplicationOptions options;
    options.headless = true;
    options.width = WIDTH;
    options.height = HEIGHT;
    GameLoop loop(engine::SceneLoader::AssetPath("scenes/table.json"), options);
    EXPECT_TRUE(loop.Start());
    Hud& hud = *Hud::instance;
    auto at = [&hud](const HudComponent* widget) {
        const engine::Vector3 s = hud.hudCamera->WorldToScreenPoint(widget->GetTransform().Position());
        return Point{s.x, s.y};
    };
    Taps taps{at(hud.playButton),          at(hud.privacyPolicyAgreeButton),
              at(hud.backButtonPauseGame), at(hud.exitGameButton),
              at(hud.resumeButton),        {WIDTH * 0.75f, HEIGHT * 0.3f}};
    fs::remove_all(data);
    return taps;
}

// A recording of frames of 1/60 s; events[frame] are fed before that frame.
class Script {
public:
    explicit Script(int frames) : events(static_cast<std::size_t>(frames)) {}
    void Down(int frame, Point p) { Add(frame, "down 5 " + Number(p.x) + " " + Number(p.y)); }
    void Up(int frame) { Add(frame, "up 5"); }
    void Tap(int frame, Point p) {
        Down(frame, p);
        Up(frame + 1);
    }
    void Write(const fs::path& path) const {
        std::ofstream out(path);
        out << "korvane-input 1\nset seed 1\nset play 0\nset autoplay 0\nframes " << events.size() << "\n";
        for (const std::vector<std::string>& frame : events) {
            out << "frame 0.0166666675 " << WIDTH << " " << HEIGHT << "\n";
            for (const std::string& event : frame) {
                out << event << "\n";
            }
        }
        out << "end\n";
    }

private:
    static std::string Number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
        return text;
    }
    void Add(int frame, const std::string& event) {
        events[static_cast<std::size_t>(frame)].push_back(event);
    }
    std::vector<std::vector<std::string>> events;
};

int Korvane(const std::string& arguments) {
    const std::string command =
        std::string(KORVANE_BINARY_DIR) + "/korvane " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SaveResumeReplay, AResumedGameIsTheTableThatWasSaved) {
    const fs::path directory = fs::temp_directory_path() / ("korvane-replay-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    const fs::path data = directory / "data";
    const Taps taps = FindButtons(directory / "probe");

    Script first(800);
    first.Tap(150, taps.play);        // 2.5 s: the main menu is in
    first.Tap(200, taps.agree);       // the consent screen
    first.Down(360, taps.rightHalf);  // the plunger, pulled for a second
    first.Up(420);
    first.Tap(660, taps.back);  // pause
    first.Tap(720, taps.exit);  // leave: the game is saved
    first.Write(directory / "first.txt");
    ASSERT_EQ(Korvane("--headless --replay '" + (directory / "first.txt").string() + "' --data-dir '" +
                      data.string() + "'"),
              0);
    ASSERT_TRUE(fs::exists(data / "save.dat"));
    fs::copy_file(data / "save.dat", directory / "first.dat");

    Script second(400);
    second.Tap(150, taps.resume);  // the main menu's resume button
    second.Tap(240, taps.back);    // pause during the countdown
    second.Tap(300, taps.exit);
    second.Write(directory / "second.txt");
    ASSERT_EQ(Korvane("--headless --replay '" + (directory / "second.txt").string() + "' --data-dir '" +
                      data.string() + "'"),
              0);
    const std::vector<char> saved = Bytes(directory / "first.dat");
    // The controller record follows the camera and the moving parts: the game was paused from play.
    constexpr std::size_t CONTROLLER = CAMERA_RECORD + 5 * 24 + 2 * 25 + 25 + 80;
    ASSERT_GT(saved.size(), CONTROLLER + 1);
    EXPECT_EQ(saved[CONTROLLER], Game::STATE_PAUSED);
    EXPECT_EQ(saved[CONTROLLER + 1], Game::STATE_PLAY);
    const std::vector<char> again = Bytes(data / "save.dat");
    ASSERT_GT(saved.size(), CAMERA_RECORD);
    ASSERT_EQ(saved.size(), again.size());
    EXPECT_TRUE(std::equal(saved.begin() + CAMERA_RECORD, saved.end(), again.begin() + CAMERA_RECORD));
    fs::remove_all(directory);
}

}  // namespace
