// Every path through the menus on the real table scene, by touches on the widgets through the HUD's
// ray casts as a player makes them: the button pressed, the state and screen reached, the file written.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "hud/MenuTitle.h"
#include "hud/RoundButton.h"
#include "hud/TextBox.h"
#include "net/ServerAddress.h"
#include "persistence/ConfigFile.h"
#include "persistence/SafeFile.h"
#include "tests/game/TableSceneFixture.h"
#include "tests/net/LogCapture.h"

namespace {

// The start-of-game sequence: one second to the opening view, then the camera timeline (3.2 s) whose
// signal starts play.
constexpr int START_OF_GAME_FRAMES = 270;

// Skips both title checks in Run, the value and its visibility, for steps that don't end on a
// titled menu screen, such as the start of a game.
constexpr int NO_TITLE = -1;

// The widget a step taps, by the name a player would give it.
HudComponent* Widget(const std::string& name) {
    Hud& hud = *Hud::instance;
    // Built anew on each call, because each path loads its own scene: a static map would keep
    // pointers to the widgets of the first one.
    const std::map<std::string, HudComponent*> widgets = {
        {"play", hud.playButton},
        {"settings", hud.settingsButton},
        {"resume", hud.resumeButton},
        {"tutorial", hud.tutorialButton},
        {"highscores", hud.highscoresButton},
        {"retry", hud.highscoresButtonRetry},
        {"about", hud.aboutButton},
        {"agree", hud.privacyPolicyAgreeButton},
        {"disagree", hud.privacyPolicyDisagreeButton},
        {"delete yes", hud.deleteSavedGameYesButton},
        {"delete no", hud.deleteSavedGameNoButton},
        {"quit yes", hud.quitAppYesButton},
        {"quit no", hud.quitAppNoButton},
        {"continue", hud.continueGameButton},
        {"exit", hud.exitGameButton},
        {"language", hud.languageButton},
        {"graphics", hud.graphicsButton},
        {"sound", hud.soundButton},
        {"privacy", hud.privacyPolicyButton},
        {"privacy yes", hud.privacyPolicyYesButton},
        {"privacy no", hud.privacyPolicyNoButton},
        {"english", hud.langEnButton},
        {"polish", hud.langPlButton},
        {"music +", hud.musicVolumeButton->plusButton},
        {"music -", hud.musicVolumeButton->minusButton},
        {"sfx +", hud.sfxVolumeButton->plusButton},
        {"quality -", hud.graphicsQualityButton->minusButton},
        {"resolution +", hud.graphicsResolutionButton->plusButton},
        {"frame rate +", hud.graphicsFrameRateButton->plusButton},
        {"frame rate -", hud.graphicsFrameRateButton->minusButton},
        {"back", nullptr},  // whichever back button is shown
    };
    // A misspelt name throws std::out_of_range here. "back" yields null, so callers must look it
    // up with ShownBackButton first.
    return widgets.at(name);
}

// One tap and what must hold once its frames have run; the state and title are the expected
// result, not a condition for tapping.
struct Step {
    const char* tap;
    std::uint8_t state;
    int title;  // MenuTitle::TITLE shown afterwards, or NO_TITLE when not checked
};

// A path from a fresh main menu. Run calls before, then the steps in order, then check while the
// scene is still alive; before and check may be null.
struct Path {
    const char* name;
    std::function<void(Game&)> before;  // set-up before the first tap (consent, a saved game)
    std::vector<Step> steps;
    std::function<void(Game&, const ConfigFile&, LogCapture&)> check;  // the files written
};

class MenuPaths : public TableScene {
protected:
    // The quit request and the server host are static and outlive the scene, so they are put back
    // here before the next test can see them.
    void TearDown() override {
        engine::Platform::ResetQuit();
        ServerAddress::SetHost("");
        TableScene::TearDown();
    }

    // A finger down and up on the widget's centre, then time for its press and the next screen.
    void Tap(HudComponent& widget, int frames) {
        // The position is projected at the moment of the tap, so it follows the current layout and
        // screen size. A frame runs between down and up so that the HUD's input pass sees the
        // finger held before it is lifted.
        const engine::Vector3 at =
            Hud::instance->hudCamera->WorldToScreenPoint(widget.GetTransform().Position());
        engine::Input::PointerDown(7, at.x, at.y);
        RunFrames(1);
        engine::Input::PointerUp(7);
        RunFrames(frames);
    }

    // Runs frames, 10 ms of real time apart, until done() holds; false after 10 s.
    bool FramesUntil(const std::function<bool()>& done) {
        // done() is asked before each frame, so a condition that already holds runs none. The
        // sleep matters where the awaited work goes by real time, which simulated frames alone
        // don't pass. The final call counts a condition met in the last frame.
        for (int i = 0; i < 1000 && !done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    // There is more than one back button, and being in the visible list is not enough: the meshes
    // must be shown too. Returns null when no back button is on the screen, which Run reports as a
    // failed step.
    BackButton* ShownBackButton() {
        for (HudComponent* c : Hud::instance->visibleComponents) {
            auto* back = dynamic_cast<BackButton*>(c);
            if (back != nullptr && back->MeshesShown()) {
                return back;
            }
        }
        return nullptr;
    }

    // Reads the file from disk rather than the game's fields, so a check can tell a saved setting
    // from one changed only in memory. If the read fails, the ConfigFile comes back as
    // constructed.
    ConfigFile ReadConfig(const Game& game) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        ConfigFile file;
        if (SafeFile::Read(game.saveConfigPath, bytes, error)) {
            file.Decode(bytes, error);
        }
        return file;
    }

    // A failed ASSERT leaves only this function, so the remaining paths still run; the trace puts
    // the path's name on each failure.
    void Run(const Path& path) {
        SCOPED_TRACE(path.name);
        // The directory must be emptied before StartTable, since the game reads its configuration
        // at the start and would otherwise take over the language, consent or saved game of the
        // path before.
        std::filesystem::remove_all(dataDirectory);  // each path starts as a first run
        std::filesystem::create_directories(dataDirectory);
        engine::Time::Reset();
        engine::Platform::ResetQuit();
        Game& game = StartTable();
        RunFrames(150);  // the warm-up: the main menu is in
        ASSERT_EQ(game.state, Game::STATE_MAIN_MENU);
        if (path.before) {
            path.before(game);
        }
        // Capture starts after the warm-up and the set-up, so the write counts cover the taps
        // alone. A first start writes a config of its own, which would spoil the checks for zero
        // writes.
        LogCapture log;
        for (const Step& step : path.steps) {
            HudComponent* widget = step.tap == std::string("back") ? ShownBackButton() : Widget(step.tap);
            ASSERT_NE(widget, nullptr) << step.tap;
            // Checked before the tap because the touch goes to a screen position, not to the
            // widget: at the place of a hidden one it could press something else or nothing.
            ASSERT_TRUE(widget->MeshesShown()) << step.tap << " is not on the screen";
            Tap(*widget, 45);
            // 45 frames are 0.75 s at 1/60 s, enough for the press and the change of screen. Names
            // are compared instead of numbers so that a failure is readable.
            EXPECT_EQ(Game::StateName(game.state), std::string(Game::StateName(step.state))) << step.tap;
            // Input is paused while a press animation runs. Were it still paused here, the next
            // step's tap would be lost, so a wait that is too short shows up at its own step.
            EXPECT_FALSE(Hud::instance->inputPaused) << step.tap;
            if (step.title != NO_TITLE) {
                EXPECT_EQ(Hud::instance->title->title, step.title) << step.tap;
                EXPECT_TRUE(Hud::instance->title->MeshesShown()) << step.tap;
            }
        }
        if (path.check) {
            // The config is read once, before check runs: frames that check itself runs can't
            // change the file it was given.
            path.check(game, ReadConfig(game), log);
        }
        // Ends the scene, and with it the game reference, before the next path clears the data
        // directory.
        loop.reset();
    }
};

constexpr std::uint8_t MENU = Game::STATE_MAIN_MENU;

// Counts by the text of the log message, so a new wording in the game has to be followed here, or
// the checks for zero writes would pass without testing anything.
int ConfigWrites(LogCapture& log) {
    return log.Count("config saved to ");
}

TEST_F(MenuPaths, EveryScreenLeadsWhereItShould) {
    // A non-empty deviceUID is what counts as consent. With it "play" goes straight to
    // STATE_INSERT_COIN; without it the privacy policy comes first.
    auto consent = [](Game& game) { game.deviceUID = "device"; };
    const Path paths[] = {
        {"about and back",
         nullptr,
         {{"about", MENU, MenuTitle::ABOUT_MENU}, {"back", MENU, MenuTitle::MAIN_MENU}},
         [](Game&, const ConfigFile&, LogCapture& log) { EXPECT_EQ(ConfigWrites(log), 0); }},
        {"tutorial and back",
         nullptr,
         {{"tutorial", Game::STATE_TUTORIAL, MenuTitle::TUTORIAL}, {"back", MENU, MenuTitle::MAIN_MENU}},
         nullptr},
        {"quit, no",
         nullptr,
         {{"back", MENU, MenuTitle::QUIT_MENU}, {"quit no", MENU, MenuTitle::MAIN_MENU}},
         [](Game&, const ConfigFile&, LogCapture&) { EXPECT_FALSE(engine::Platform::QuitRequested()); }},
        {"quit, yes",
         nullptr,
         {{"back", MENU, MenuTitle::QUIT_MENU}, {"quit yes", MENU, NO_TITLE}},
         [](Game&, const ConfigFile&, LogCapture&) { EXPECT_TRUE(engine::Platform::QuitRequested()); }},
        {"language: Polish is written at once",
         nullptr,
         {{"settings", MENU, MenuTitle::SETTINGS},
          {"language", MENU, MenuTitle::LANGUAGE},
          {"polish", MENU, MenuTitle::SETTINGS},
          {"back", MENU, MenuTitle::MAIN_MENU}},
         [](Game&, const ConfigFile& file, LogCapture& log) {
             EXPECT_EQ(file.lang, Game::PL);
             EXPECT_EQ(ConfigWrites(log), 1);
             // LANG is static and survives the scene, so English is restored by hand for what runs
             // next.
             Game::LANG = Game::EN;
         }},
        {"sound: volumes written when the screen closes",
         nullptr,
         {{"settings", MENU, MenuTitle::SETTINGS},
          {"sound", MENU, MenuTitle::SOUND},
          {"music +", MENU, MenuTitle::SOUND},
          {"music +", MENU, MenuTitle::SOUND},
          {"sfx +", MENU, MenuTitle::SOUND},
          {"back", MENU, MenuTitle::SETTINGS}},
         [](Game& game, const ConfigFile& file, LogCapture& log) {
             EXPECT_EQ(game.musicVolume, 75);
             EXPECT_EQ(file.musicVolume, 75);
             EXPECT_EQ(file.sfxVolume, 85);
             // Three presses but one write: the volumes change in memory at each press and are
             // saved when "back" closes the screen.
             EXPECT_EQ(ConfigWrites(log), 1);
             EXPECT_EQ(Hud::instance->musicVolumeButton->freeText, "75%");
         }},
        {"sound: nothing changed, nothing written",
         nullptr,
         {{"settings", MENU, MenuTitle::SETTINGS},
          {"sound", MENU, MenuTitle::SOUND},
          {"back", MENU, MenuTitle::SETTINGS}},
         [](Game&, const ConfigFile&, LogCapture& log) { EXPECT_EQ(ConfigWrites(log), 0); }},
        {"graphics: the frame rate stops at 30, the FPS label runs while the screen is open",
         nullptr,
         {{"settings", MENU, MenuTitle::SETTINGS},
          {"graphics", MENU, MenuTitle::GRAPHICS},
          {"frame rate -", MENU, MenuTitle::GRAPHICS},
          {"frame rate +", MENU, MenuTitle::GRAPHICS},
          {"resolution +", MENU, MenuTitle::GRAPHICS},
          {"quality -", MENU, MenuTitle::GRAPHICS},
          {"back", MENU, MenuTitle::SETTINGS}},
         [](Game& game, const ConfigFile& file, LogCapture& log) {
             // The minus press is held at 30 and the plus press then gives 35. Without the stop
             // the two presses would cancel out.
             EXPECT_EQ(file.graphicsFrameRate, 35);
             EXPECT_EQ(file.graphicsResolution, 60);
             EXPECT_EQ(file.graphicsQualityLevel, 1);
             EXPECT_EQ(game.graphicsQualityLevel, 1);
             EXPECT_EQ(ConfigWrites(log), 1);
             // The label is switched off again by leaving the screen with "back".
             EXPECT_FALSE(Hud::instance->drawFPS);
         }},
        {"privacy policy in the settings: yes gives consent, no withdraws it",
         nullptr,
         {{"settings", MENU, MenuTitle::SETTINGS},
          {"privacy", MENU, MenuTitle::PRIVACY_POLICY},
          {"privacy yes", MENU, MenuTitle::SETTINGS},
          {"privacy", MENU, MenuTitle::PRIVACY_POLICY},
          {"privacy yes", MENU, MenuTitle::SETTINGS},
          {"privacy", MENU, MenuTitle::PRIVACY_POLICY},
          {"privacy no", MENU, MenuTitle::SETTINGS}},
         [](Game& game, const ConfigFile& file, LogCapture& log) {
             // The last answer was no, so the ID must be gone from memory and from the file. The
             // two writes are the first yes and this no.
             EXPECT_TRUE(game.deviceUID.empty());
             EXPECT_TRUE(file.deviceUID.empty());
             EXPECT_EQ(ConfigWrites(log), 2);  // the second yes changed nothing
         }},
        {"play without consent: disagree",
         nullptr,
         {{"play", MENU, MenuTitle::PRIVACY_POLICY}, {"disagree", MENU, MenuTitle::MAIN_MENU}},
         [](Game& game, const ConfigFile&, LogCapture& log) {
             EXPECT_TRUE(game.deviceUID.empty());
             EXPECT_EQ(ConfigWrites(log), 0);
         }},
        {"play without consent: agree starts the game",
         nullptr,
         {{"play", MENU, MenuTitle::PRIVACY_POLICY}, {"agree", Game::STATE_INSERT_COIN, NO_TITLE}},
         [this](Game& game, const ConfigFile& file, LogCapture&) {
             // The file was read 45 frames after "agree", so this shows that the consent is saved
             // at once and not only when play starts.
             EXPECT_FALSE(file.deviceUID.empty());
             // The step ended in STATE_INSERT_COIN because the sequence takes about 4.2 s, far
             // more than the tap's 0.75 s. These 270 frames add 4.5 s, which carries it into play.
             RunFrames(START_OF_GAME_FRAMES);
             EXPECT_EQ(game.state, Game::STATE_PLAY);
             EXPECT_EQ(game.balls, 3);
         }},
        {"pause, continue, pause, exit, resume",
         consent,
         {{"play", Game::STATE_INSERT_COIN, NO_TITLE}},
         [this](Game& game, const ConfigFile&, LogCapture&) {
             // The later taps can't be ordinary steps of the path: the start sequence has to
             // finish first, and a step waits only 45 frames.
             RunFrames(START_OF_GAME_FRAMES);
             ASSERT_EQ(game.state, Game::STATE_PLAY);
             const Step rest[] = {{"back", Game::STATE_PAUSED, MenuTitle::PAUSE_MENU},
                                  {"continue", Game::STATE_COUNTDOWN, NO_TITLE},
                                  {"back", Game::STATE_PAUSED, MenuTitle::PAUSE_MENU},
                                  {"exit", MENU, MenuTitle::MAIN_MENU},
                                  {"resume", Game::STATE_COUNTDOWN, NO_TITLE}};
             for (const Step& step : rest) {
                 HudComponent* widget =
                     step.tap == std::string("back") ? ShownBackButton() : Widget(step.tap);
                 ASSERT_NE(widget, nullptr) << step.tap;
                 // Checked before the tap: "exit" must have saved the game and enabled the button,
                 // which is off without a save.
                 if (step.tap == std::string("resume")) {
                     EXPECT_TRUE(Hud::instance->resumeButton->isEnabled);
                     EXPECT_TRUE(game.IsSave());
                 }
                 // A resume waits for the camera's one-second glide back to the saved pose.
                 Tap(*widget, step.tap == std::string("resume") ? 90 : 45);
                 // Both waits end inside the countdown. Its calls come 2 s apart and play returns
                 // with the fifth, after about 10 s, so even the 90 frames of a resume (1.5 s, a
                 // good second of it the glide) still find STATE_COUNTDOWN.
                 EXPECT_EQ(Game::StateName(game.state), std::string(Game::StateName(step.state))) << step.tap;
             }
         }},
        {"play over a saved game: no keeps it, yes deletes it",
         [](Game& game) {
             // Consent is given as well, so that "delete yes" leads straight into the start of the
             // game and not to the privacy policy.
             game.deviceUID = "device";
             game.SaveGame();
         },
         {{"play", MENU, MenuTitle::WARNING},
          {"delete no", MENU, MenuTitle::MAIN_MENU},
          {"play", MENU, MenuTitle::WARNING},
          {"delete yes", Game::STATE_INSERT_COIN, NO_TITLE}},
         [](Game& game, const ConfigFile&, LogCapture&) { EXPECT_FALSE(game.IsSave()); }},
        {"highscores with the server down: the failure, retry, and back",
         [](Game&) { ServerAddress::SetHost("127.0.0.1:1"); },
         {{"highscores", Game::STATE_FETCH_HIGHSCORES, MenuTitle::WORLD_HIGHSCORES}},
         [this](Game& game, const ConfigFile&, LogCapture&) {
             // The connection waits 1 s of real time before its attempt, which then fails.
             ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
             EXPECT_EQ(Hud::instance->bigTextBox->GetText(), TextBox::TEXT_CONNECT_FAILED);
             ASSERT_TRUE(Hud::instance->highscoresButtonRetry->MeshesShown());
             Tap(*Hud::instance->highscoresButtonRetry, 45);
             // Tap's frames don't sleep, so they pass before the connection's 1 s of real time is
             // over. Seeing the fetch state again also proves that the next wait ends with the
             // second failure, not with the first.
             EXPECT_EQ(game.state, Game::STATE_FETCH_HIGHSCORES);
             ASSERT_TRUE(FramesUntil([&] { return game.state == Game::STATE_HIGHSCORES; }));
             Tap(*ShownBackButton(), 45);
             EXPECT_EQ(game.state, Game::STATE_MAIN_MENU);
             EXPECT_EQ(Hud::instance->title->title, MenuTitle::MAIN_MENU);
         }},
    };
    // Run does not reset the server host, so the path that sets it comes last; one added after it
    // would start with the unreachable server.
    for (const Path& path : paths) {
        Run(path);
    }
}

}  // namespace
