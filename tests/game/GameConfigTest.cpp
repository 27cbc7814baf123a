/*
 * Checks how the game's settings are created, loaded, clamped, stepped and saved, and how they
 * reach the mixer, the frame rate, the quality level and the off-screen picture. A fixture points
 * a bare game object at a config file in a temporary directory and collects the log lines, so a
 * test can compare the stored bytes, the messages and the engine state after one call. Some tests
 * write a good, cut-off or invalid file first, others make the save itself fail. The engine
 * settings are shared by the whole process, so they are put back after each test.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "camera/MainCamera.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "game/Game.h"
#include "hud/TextRenderer.h"
#include "persistence/ConfigFile.h"
#include "persistence/SafeFile.h"
#include "persistence/SettingsLimits.h"

namespace {

// The game is used without a table scene, so loading and saving must work with no main camera; the
// last test supplies one itself.
class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name make the path unique, so tests running side by side
        // do not share a file. A leftover directory is removed before a new one is made.
        directory = std::filesystem::temp_directory_path() /
                    ("korvane-config-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        game.saveConfigPath = (directory / "config.dat").string();
        game.nativeScreenWidth = 1080;
        game.nativeScreenHeight = 1920;
        // The sink captures this fixture and writes to its lists, so it must be taken out before
        // the fixture is destroyed; TearDown does that first.
        engine::Log::SetSink(
            [this](bool isError, std::string_view line) { (isError ? errors : infos).emplace_back(line); });
        Game::LANG = Game::EN;
        engine::Platform::OverrideSystemLanguage("en");
    }
    void TearDown() override {
        engine::Log::SetSink({});
        std::filesystem::remove_all(directory);
        Game::LANG = Game::EN;
        engine::Platform::OverrideSystemLanguage("");
        engine::AudioMixer::Reset();
        engine::Time::Reset();
        // Level 2 is the default that the first-run test expects, so a test that ends on another
        // level does not affect the next.
        engine::QualitySettings::Set(2, true);
    }
    static float Mixer(const char* name) {
        float decibels = 1.0f;
        EXPECT_TRUE(engine::AudioMixer::GetFloat(name, decibels));
        return decibels;
    }

    // A failed assertion here leaves only this helper, not the test that called it, so the test
    // goes on to load whatever is on disk.
    void WriteFile(const std::vector<std::uint8_t>& bytes) {
        std::string error;
        ASSERT_TRUE(SafeFile::Write(game.saveConfigPath, bytes, error)) << error;
    }
    // This helper returns a value, so it can't use a fatal assertion; after a failed read the
    // caller gets whatever was read, and its own comparison reports the rest.
    std::vector<std::uint8_t> ReadFile() {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SafeFile::Read(game.saveConfigPath, bytes, error)) << error;
        return bytes;
    }
    // The values are stored unchecked, so a test can write numbers outside the allowed ranges. The
    // nickname has letters outside ASCII to show that they survive the file.
    static ConfigFile Settings(int music, int sfx, int quality, int resolution, int frameRate) {
        ConfigFile file;
        file.deviceUID = "0123456789abcdef0123456789abcdef";
        file.lang = Game::PL;
        file.musicVolume = music;
        file.sfxVolume = sfx;
        file.graphicsQualityLevel = quality;
        file.graphicsResolution = resolution;
        file.graphicsFrameRate = frameRate;
        file.userNick = "Zażółć";
        return file;
    }
    // The language is left to the caller, because it follows the system and has no fixed default.
    void ExpectDefaults() {
        EXPECT_EQ(game.musicVolume, 65);
        EXPECT_EQ(game.sfxVolume, 80);
        EXPECT_EQ(game.graphicsQualityLevel, 2);
        EXPECT_EQ(game.graphicsResolution, 50);
        EXPECT_EQ(game.graphicsFrameRate, 30);
        EXPECT_EQ(game.deviceUID, "");
        EXPECT_EQ(game.userNick, "");
    }

    Game game;
    std::filesystem::path directory;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(GameConfigTest, AFirstRunInPolishWritesTheDefaults) {
    engine::Platform::OverrideSystemLanguage("pl");
    game.LoadOrCreateConfig();
    EXPECT_EQ(Game::LANG, Game::PL);
    ExpectDefaults();
    // The file has 24 bytes. An empty string takes a single zero byte, here the second byte for
    // the identifier and the last for the nickname. Between them, after the language, come five
    // 32-bit integers, low byte first: music, effects, quality, resolution and frame rate.
    const std::vector<std::uint8_t> expected = {
        0x01, 0x00, 0x01,  // marker, no consent, PL
        65,   0,    0,    0, 80, 0, 0, 0, 2, 0, 0, 0, 50, 0, 0, 0, 30, 0, 0, 0,
        0x00,  // no nickname
    };
    EXPECT_EQ(ReadFile(), expected);
    // The levels fit 20 * ln(0.001 + 0.999 * volume / 100). For 65 that is 20 * ln(0.65035), about
    // -8.605 dB; the small offset keeps the logarithm finite at volume 0.
    EXPECT_NEAR(Mixer("musicVolume"), -8.605f, 0.001f);
    EXPECT_NEAR(Mixer("sfxVolume"), -4.458f, 0.001f);
    EXPECT_EQ(engine::QualitySettings::Current(), 2);
    EXPECT_EQ(game.graphicsQualityLevelName, "QUALITY_MEDIUM");
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    EXPECT_EQ(game.playScreenWidth, 540.0f);
    // Comparing the whole list also fixes the order: the settings are applied before the file is
    // saved, and nothing else is logged.
    EXPECT_EQ(infos, (std::vector<std::string>{"quality level set to 2 QUALITY_MEDIUM",
                                               "offscreen resolution set to 50% 540x960",
                                               "config saved to " + game.saveConfigPath}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameConfigTest, LoadingClampsEveryValueToItsRange) {
    struct Case {
        ConfigFile file;
        int music, sfx, quality, resolution, frameRate;
    };
    // The first row is within every limit and must come back unchanged. The other two leave the
    // ranges on both sides: in the second, 150 becomes 100, -20 becomes 0, quality 9 becomes 5,
    // resolution 10 becomes 30 and frame rate 75 becomes 60.
    const Case cases[] = {
        {Settings(40, 55, 3, 70, 45), 40, 55, 3, 70, 45},
        {Settings(150, -20, 9, 10, 75), 100, 0, 5, 30, 60},
        {Settings(-1, 101, -4, 250, 12), 0, 100, 0, 100, 30},
    };
    for (const Case& c : cases) {
        WriteFile(c.file.Encode());
        infos.clear();
        ASSERT_TRUE(game.LoadConfig());
        EXPECT_EQ(game.musicVolume, c.music);
        EXPECT_EQ(game.sfxVolume, c.sfx);
        EXPECT_EQ(game.graphicsQualityLevel, c.quality);
        EXPECT_EQ(game.graphicsResolution, c.resolution);
        EXPECT_EQ(game.graphicsFrameRate, c.frameRate);
        EXPECT_EQ(Game::LANG, Game::PL);
        EXPECT_EQ(game.deviceUID, c.file.deviceUID);
        EXPECT_EQ(game.userNick, "Zażółć");
        EXPECT_EQ(infos.back(), "config loaded from " + game.saveConfigPath);
        EXPECT_EQ(engine::Time::TargetFrameRate(), c.frameRate);
        EXPECT_EQ(engine::QualitySettings::Current(), c.quality);
        EXPECT_EQ(game.graphicsQualityLevelName, engine::QualitySettings::Name(c.quality));
        EXPECT_NEAR(Mixer("musicVolume"), SettingsLimits::VolumeDecibels(c.music), 1e-6f);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameConfigTest, AFileCutOffAfterTheLanguageIsReplacedByTheDefaults) {
    std::vector<std::uint8_t> bytes = Settings(40, 55, 3, 70, 45).Encode();
    // The 32-character identifier takes 64 bytes, two for each character, so 67 bytes remain. The
    // music volume would start at byte 67, which is the position named in the error.
    bytes.resize(1 + 1 + 64 + 1);  // marker, the identifier's prefix and text, the language
    WriteFile(bytes);
    EXPECT_FALSE(game.LoadConfig());
    EXPECT_EQ(errors, std::vector<std::string>{"LoadConfig exception Unexpected end of data at byte 67"});

    engine::Platform::OverrideSystemLanguage("pl");
    game.LoadOrCreateConfig();
    // The identifier was still complete in the cut file, yet it must be empty here: nothing read
    // before the failure is kept.
    ExpectDefaults();
    EXPECT_EQ(Game::LANG, Game::PL) << "the language comes from the system again";
    ConfigFile written;
    std::string error;
    ASSERT_TRUE(written.Decode(ReadFile(), error)) << error;
    // Encoding the decoded file again must give the same bytes, so no field is lost or changed on
    // the way.
    EXPECT_EQ(written.Encode(), ReadFile());
    EXPECT_EQ(written.musicVolume, 65);
    EXPECT_EQ(written.deviceUID, "");
    EXPECT_EQ(infos.back(), "config saved to " + game.saveConfigPath);
}

TEST_F(GameConfigTest, AnUnknownLanguageCountsAsADamagedFile) {
    ConfigFile file = Settings(40, 55, 3, 70, 45);
    // The rest of the file is complete, so only the language value can make the load fail.
    file.lang = 7;
    WriteFile(file.Encode());
    EXPECT_FALSE(game.LoadConfig());
    EXPECT_EQ(errors, std::vector<std::string>{"LoadConfig exception Unknown language 7"});
}

TEST_F(GameConfigTest, NoFileIsNoErrorAndASaveFailureKeepsTheSettings) {
    EXPECT_FALSE(game.LoadConfig());
    EXPECT_TRUE(errors.empty());

    // The directory in this path is never created, so the new file can't be opened and the save
    // fails at its first step.
    game.saveConfigPath = (directory / "missing" / "config.dat").string();
    game.musicVolume = 35;
    game.SaveConfig();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("SaveConfig exception Could not create")) << errors[0];
    EXPECT_EQ(game.musicVolume, 35);
}

TEST_F(GameConfigTest, ChangesStepWithinTheLimits) {
    game.SetMusicVolume(0);
    game.ChangeMusicVolume(-5);
    EXPECT_EQ(game.musicVolume, 0);
    // Volume 0 is not minus infinity but the floor of the scale: 20 * ln(0.001) is about -138.155
    // dB.
    EXPECT_NEAR(Mixer("musicVolume"), -138.155f, 0.001f);
    game.SetSFXVolume(98);
    game.ChangeSFXVolume(5);
    // A step past a limit stops at the limit instead of being refused: 98 + 5 gives 100, as 58 + 5
    // gives 60 frames below.
    EXPECT_EQ(game.sfxVolume, 100);
    game.SetFrameRate(30);
    game.ChangeFrameRate(-5);
    EXPECT_EQ(game.graphicsFrameRate, 30);
    game.SetFrameRate(58);
    game.ChangeFrameRate(5);
    EXPECT_EQ(game.graphicsFrameRate, 60);
    game.SetResolution(100);
    game.ChangeResolution(10);
    EXPECT_EQ(game.graphicsResolution, 100);
    EXPECT_EQ(infos.back(), "offscreen resolution set to 100% 1080x1920");
    game.ChangeResolution(-65);
    EXPECT_EQ(game.graphicsResolution, 35);
    // 35% of the 1080 x 1920 screen is 378 x 672.
    EXPECT_EQ(game.playScreenWidth, 378.0f);
    EXPECT_EQ(infos.back(), "offscreen resolution set to 35% 378x672");
    game.SetQualityLevel(5);
    game.ChangeQualityLevel(1);
    EXPECT_EQ(game.graphicsQualityLevel, 5);
    // A step of more than one level is clamped as well: 5 - 7 would be -2 and becomes 0.
    game.ChangeQualityLevel(-7);
    EXPECT_EQ(game.graphicsQualityLevel, 0);
}

TEST_F(GameConfigTest, AnInterruptedSaveKeepsThePreviousFile) {
    game.LoadOrCreateConfig();
    const std::vector<std::uint8_t> previous = ReadFile();
    // The config already takes 24 bytes without a nickname, so with this one it can't fit into the
    // 16 bytes allowed below.
    game.userNick = "a nickname long enough to need a second write";

    // The disk "fills up" after 16 bytes of the new file.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 16;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write returns an error instead, and the save can report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    game.SaveConfig();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler belong to the whole process, so both are restored before any check
    // runs.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(errors.back().starts_with("SaveConfig exception Could not write")) << errors.back();
    EXPECT_EQ(ReadFile(), previous);
    EXPECT_TRUE(game.LoadConfig());
    // The reload replaces the nickname set in memory with the empty one from the first save, which
    // shows that the old file is not only present but still readable.
    EXPECT_EQ(game.userNick, "");
}

TEST_F(GameConfigTest, QualityAndResolutionReachTheTextRendererAndTheCamera) {
    engine::Scene scene("table");
    TextRenderer& renderer = scene.CreateObject("TextRenderer").AddComponent<TextRenderer>();
    // The game holds a plain pointer to a camera that belongs to the local scene.
    game.mainCamera = &scene.CreateObject("Main Camera").AddComponent<MainCamera>();

    game.SetQualityLevel(4);
    EXPECT_EQ(renderer.pauseFrames, 1) << "a level change pauses painting for one frame";
    EXPECT_EQ(engine::QualitySettings::Current(), 4);
    EXPECT_EQ(infos.back(), "quality level set to 4 QUALITY_VERY_HIGH");
    // The counter is zeroed by hand so that a second pause, if the same level caused one, would
    // show.
    renderer.pauseFrames = 0;
    game.SetQualityLevel(4);
    EXPECT_EQ(renderer.pauseFrames, 0) << "the same level changes nothing";

    game.SetResolution(35);
    ASSERT_TRUE(game.mainCamera->renderTexture);
    EXPECT_EQ(game.mainCamera->renderTexture->Width(), 378);
    EXPECT_EQ(game.mainCamera->renderTexture->Height(), 672);
    EXPECT_EQ(game.mainCamera->renderTexture->AntiAliasing(), 4);

    struct Step {
        int level;
        int samples;
        bool remade;
    };
    // The picture is remade only when the number of samples changes. Level 4 left it at 4 samples,
    // so level 5 with 8 remakes it and a repeated 5 does not; going from level 1 to 0 keeps the
    // picture too, since both use one sample.
    const Step steps[] = {{5, 8, true}, {5, 8, false}, {1, 1, true}, {0, 1, false}, {3, 2, true}};
    for (const Step& step : steps) {
        auto before = game.mainCamera->renderTexture;
        game.SetQualityLevel(step.level);
        EXPECT_EQ(game.mainCamera->renderTexture != before, step.remade) << "level " << step.level;
        EXPECT_EQ(game.mainCamera->renderTexture->AntiAliasing(), step.samples) << "level " << step.level;
        EXPECT_EQ(game.mainCamera->renderTexture->Width(), 378);
    }
    // The scene is destroyed when this test returns, before the fixture's game, so the pointer is
    // cleared rather than left dangling.
    game.mainCamera = nullptr;
}
