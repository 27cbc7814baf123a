// Recording and replaying a game: the bot plays on uneven frame times while every input event is
// recorded, and the replay, on the recorded frame times, ends in the same state bit for bit. A game
// that ends and goes through the highscore screens on slow frames (a window drawing them) replays the
// same on fast ones. A damaged recording is refused with one line.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/PlayDriver.h"
#include "game/PlayStats.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "table/Ball.h"
#include "tests/game/TableSceneFixture.h"

namespace {

struct End {
    std::int64_t score = 0;
    engine::Vector3 ballPosition{0.0f};
    engine::Vector3 ballVelocity{0.0f};
    std::uint8_t state = 0;
    std::map<std::string, std::int64_t> hits;
};

class Replay : public TableScene {
protected:
    static constexpr int FRAMES = 60 * 25;
    static constexpr int GAME_OVER_FRAMES = 60 * 16;

    // Runs a game with the driver's settings, on uneven frame times when asked (recording only);
    // script, if any, acts on the game before each frame.
    End Run(const PlayDriver::Settings& settings, bool unevenFrames,
            const std::function<void(Game&, int)>& script = {}) {
        // Each run starts as a first run: a consent saved by the first would skip a screen it tapped.
        for (const char* file : {"config.dat", "highscores.dat", "save.dat"}) {
            std::filesystem::remove(dataDirectory / file);
        }
        engine::Input::Reset();
        engine::Time::Reset();
        Game::randomSeed = 7;
        PlayDriver driver;
        std::string error;
        EXPECT_TRUE(driver.Open(settings, error)) << error;
        Game& game = StartTable();
        driver.Attach(*loop);
        if (unevenFrames) {
            int n = 0;
            loop->Runner().SetFrameTimeCallback([&n](float) {
                static const float times[] = {1.0f / 60.0f, 1.0f / 45.0f, 1.0f / 90.0f, 1.0f / 30.0f};
                return times[n++ % 4];
            });
        }
        const int frames = !settings.replayPath.empty() ? static_cast<int>(driver.ReplayFrames())
                           : script                     ? GAME_OVER_FRAMES
                                                        : FRAMES;
        for (int frame = 0; frame < frames; ++frame) {
            if (script) {
                script(game, frame);
            }
            loop->Frame();
        }
        EXPECT_TRUE(driver.Finish(error)) << error;
        End end{game.score, game.ball->body->Position(), game.ball->body->Velocity(), game.state,
                PlayStats::Get().hits};
        loop.reset();
        return end;
    }
};

TEST_F(Replay, ARecordedGameReplaysToTheSameEnd) {
    const std::string path =
        (dataDirectory.parent_path() / ("korvane-replay-" + std::to_string(::getpid()))).string();
    const End played = Run({true, true, path, ""}, true);
    EXPECT_GT(played.hits.count("plunger"), 0u) << "the bot launched the ball";
    EXPECT_GT(played.hits.size(), 3u) << "and it went round the table";
    const End replayed = Run({false, false, "", path}, false);
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.state, played.state);
    EXPECT_EQ(replayed.hits, played.hits) << "every element was hit as often";
    EXPECT_EQ(std::memcmp(&replayed.ballPosition, &played.ballPosition, sizeof(engine::Vector3)), 0)
        << "the ball ends at the same place, bit for bit";
    EXPECT_EQ(std::memcmp(&replayed.ballVelocity, &played.ballVelocity, sizeof(engine::Vector3)), 0);
    std::filesystem::remove(path);
}

TEST_F(Replay, AGameOverOnSlowFramesReplaysOnFastOnes) {
    const std::string path =
        (dataDirectory.parent_path() / ("korvane-replay-over-" + std::to_string(::getpid()))).string();
    // The bot's game ends once it is in play after 5 s, in both runs; the bot reads the nickname
    // dialog for 2 s and enters its nickname. Only the recording's highscore screens take 15 ms a
    // frame while they reach for the server, as a window drawing them might.
    bool over = false, slow = true, sawHighscores = false, backInMenu = false;
    auto endGame = [&](Game& game, int frame) {
        if (!over && frame >= 300 && game.state == Game::STATE_PLAY) {
            over = true;
            // As the last ball's end does: the pause button goes, the nickname dialog comes.
            Hud::instance->backButtonPauseGame->GoOut();
            game.state = Game::STATE_GET_NICK;
            Hud::instance->inputBox->Show("SUBMIT SCORE", "1 000", "", "ENTER NICK", "OK", "CANCEL");
        }
        if (slow && game.state >= Game::STATE_SUBMIT_SCORE &&
            game.state <= Game::STATE_FETCH_HIGHSCORES_RESPONSE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        sawHighscores = sawHighscores || game.state == Game::STATE_HIGHSCORES;
        backInMenu = backInMenu || (sawHighscores && game.state == Game::STATE_MAIN_MENU);
    };
    const End played = Run({false, true, path, ""}, false, endGame);
    EXPECT_TRUE(sawHighscores) << "the bot went through the highscore screens";
    EXPECT_TRUE(backInMenu) << "and back to the main menu";
    over = slow = sawHighscores = backInMenu = false;
    const End replayed = Run({false, false, "", path}, false, endGame);
    EXPECT_TRUE(backInMenu);
    EXPECT_EQ(replayed.state, played.state);
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.hits, played.hits);
    EXPECT_EQ(std::memcmp(&replayed.ballPosition, &played.ballPosition, sizeof(engine::Vector3)), 0);
    std::filesystem::remove(path);
}

TEST(ReplayFile, ADamagedRecordingIsRefusedWithOneLine) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("korvane-bad-replay-" + std::to_string(::getpid())))
            .string();
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"something else 1\n", "not a korvane input recording"},
        {"korvane-input 2\n", "unknown version 2"},
        {"korvane-input 1\nframes 1\nframe 0.016 720 1280\ndown -1 x 3\nend\n", "line 4: bad event"},
        {"korvane-input 1\nframes 2\nframe 0.016 720 1280\nend\n", "holds 1 frames, its header says 2"},
        {"korvane-input 1\nframes 1\nframe 0.016 720 1280\n", "cut short"},
        {"korvane-input 1\nframes 1\nframe 0.016 0 1280\nend\n", "line 3: bad frame"},
        {"korvane-input 1\nframes 1\nframe 0.016 720 1280\nkeydown Banana\nend\n", "line 4: bad event"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::trunc) << c.text;
        engine::InputRecording recording;
        std::string error;
        EXPECT_FALSE(recording.Load(path, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    engine::InputRecording recording;
    std::string error;
    EXPECT_FALSE(recording.Load(path + ".missing", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
