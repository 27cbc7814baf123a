// From start-up to the main menu on the real table scene.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "hud/MenuLogo.h"
#include "hud/MenuTitle.h"
#include "tests/game/TableSceneFixture.h"

namespace {

// Looks the widget up by address in the Hud's current list.
bool Visible(const HudComponent* widget) {
    const auto& shown = Hud::instance->visibleComponents;
    return std::find(shown.begin(), shown.end(), widget) != shown.end();
}

// All of this is read straight after Start, before a single frame has run.
TEST_F(TableScene, StartUpEndsInWarmUpWithTheTableFrozen) {
    Game& game = StartTable();
    EXPECT_EQ(Game::instance, &game);
    EXPECT_EQ(game.state, Game::STATE_WARM_UP);
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(game.pausables.size(), 9u);  // ball, five flippers, plunger, two kickers
    EXPECT_FALSE(game.canMoveHands);
    EXPECT_EQ(game.saveConfigPath, dataDirectory.string() + "/config.dat");
    // SetUp removed the directory, so this file can only come from the start itself.
    EXPECT_TRUE(std::filesystem::exists(game.saveConfigPath));
    EXPECT_EQ(game.sGetReady.empty(), false);
    EXPECT_EQ(game.sRPMLetters[1], "\"P\"");
    EXPECT_EQ(game.speedMap[5][7], 200);
    EXPECT_EQ(game.speedMap[1][0], 5);
    EXPECT_EQ(game.speedMap[0][7], 0);
    // The timer is still running, so the warm-up has not ended yet.
    EXPECT_TRUE(game.animationTimer.IsMoreTime());
}

TEST_F(TableScene, MenuMusicAtHalfASecondAndTheMainMenuAtTwoSeconds) {
    Game& game = StartTable();
    Hud& hud = *Hud::instance;
    struct Checkpoint {
        int frame;  // frames of 1/60 s run so far
        std::uint8_t state;
        bool menuMusic;
        bool menuShown;
    };
    // Each change is bracketed by a frame on either side: half a second is frame 30, checked at 29
    // and 31, and two seconds is frame 120, checked at 119 and 121. The exact frame is left open.
    const Checkpoint checkpoints[] = {
        {1, Game::STATE_WARM_UP, false, false},   {29, Game::STATE_WARM_UP, false, false},
        {31, Game::STATE_WARM_UP, true, false},   {119, Game::STATE_WARM_UP, true, false},
        {121, Game::STATE_MAIN_MENU, true, true}, {300, Game::STATE_MAIN_MENU, true, true},
    };
    int run = 0;
    for (const Checkpoint& c : checkpoints) {
        // Frame numbers count from the start, so only the difference is run, such as 29 - 1 = 28
        // for the second entry. The entries must therefore stay in ascending order.
        RunFrames(c.frame - run);
        run = c.frame;
        EXPECT_EQ(game.state, c.state) << "frame " << c.frame;
        EXPECT_EQ(hud.menuMusicSpeaker->IsPlaying(), c.menuMusic) << "frame " << c.frame;
        EXPECT_EQ(Visible(hud.playButton), c.menuShown) << "frame " << c.frame;
    }
    // The explicit element type converts the different widget pointers to the base pointer that
    // Visible takes.
    for (const HudComponent* widget : std::initializer_list<const HudComponent*>{
             hud.title, hud.settingsButton, hud.resumeButton, hud.tutorialButton, hud.highscoresButton,
             hud.aboutButton, hud.backButtonQuitApp, hud.korvaneLogo, hud.pinballLogo, hud.companyLogo}) {
        EXPECT_TRUE(Visible(widget));
    }
    EXPECT_FALSE(hud.resumeButton->isEnabled);  // no saved game in a fresh data directory
    EXPECT_EQ(hud.title->title, MenuTitle::MAIN_MENU);
    EXPECT_TRUE(game.paused);
}

TEST_F(TableScene, FirstRunTakesTheLanguageOfTheSystemAndWritesTheDefaults) {
    struct Case {
        const char* systemLanguage;
        std::uint8_t lang;
    };
    // German stands for a system language that the game has no text for, which falls back to
    // English.
    for (const Case& c : {Case{"pl", Game::PL}, Case{"en", Game::EN}, Case{"de", Game::EN}}) {
        // The previous pass wrote a config file; left in place, the next start would no longer be
        // a first run.
        std::filesystem::remove_all(dataDirectory);
        engine::DataDirectory::Set(dataDirectory.string());     // a fresh install
        // LANG is static and outlives each loop, so a start that left it alone would otherwise
        // pass by luck.
        Game::LANG = c.lang == Game::PL ? Game::EN : Game::PL;  // the opposite of what is expected
        engine::Platform::OverrideSystemLanguage(c.systemLanguage);
        Game& game = StartTable();
        EXPECT_EQ(Game::LANG, c.lang) << c.systemLanguage;
        EXPECT_EQ(game.musicVolume, 65);
        EXPECT_EQ(game.sfxVolume, 80);
        EXPECT_EQ(game.graphicsQualityLevel, 2);
        EXPECT_EQ(game.graphicsResolution, 50);
        EXPECT_EQ(game.graphicsFrameRate, 30);
        // The configured frame rate must also have reached the engine's clock.
        EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
        EXPECT_TRUE(game.deviceUID.empty());
        EXPECT_TRUE(game.userNick.empty());
        EXPECT_FALSE(game.configChanged);
        EXPECT_TRUE(std::filesystem::exists(game.saveConfigPath));
        loop.reset();
    }
    // Later tests in the same process share the static language, so it is put back to English.
    Game::LANG = Game::EN;
}

}  // namespace
