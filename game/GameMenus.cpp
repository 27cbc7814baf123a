// Menu navigation: what the controller does when a menu, back or round button reports a moment of its
// press animation (pressed, released, out), the screens it brings in, and the way into a new game.

#include <string>

#include "camera/MainCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Display.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "hud/MenuLogo.h"
#include "hud/MenuTitle.h"
#include "hud/RoundButton.h"
#include "hud/TextBox.h"
#include "net/Connection.h"
#include "persistence/SafeFile.h"
#include "text/LocalizedText.h"

namespace {
constexpr int VOLUME_STEP = 5;       // percent
constexpr int RESOLUTION_STEP = 10;  // percent
constexpr int FRAME_RATE_STEP = 5;   // frames per second

// ShowSettingsScreen, ShowGraphicsScreen, ShowSoundScreen and ShowPrivacyPolicyScreen call this
// themselves, so their callers must not. ShowMainMenuScreen stays silent and leaves the sound to
// its callers.
void EngineSound() {
    Hud::instance->engineSpeaker->Play();
}

std::string Percent(int value) {
    return std::to_string(value) + "%";
}

// Called with the main menu when withLogos is set, and by the pause button for the pause menu.
void ShowLogos() {
    Hud* hud = Hud::instance;
    hud->korvaneLogo->GoIn();
    hud->pinballLogo->GoIn();
    hud->companyLogo->GoIn();
}
}  // namespace

// Of the callers here, declining the saved game warning or the privacy question passes true for
// withLogos; the others pass false and leave the logos as they are. The previous screen must
// already have been hidden by the press handler, because nothing is taken out here.
void Game::ShowMainMenuScreen(bool withLogos) {
    Hud* hud = Hud::instance;
    hud->title->GoIn(MenuTitle::MAIN_MENU);
    hud->playButton->GoIn();
    hud->settingsButton->GoIn();
    // Resume comes in even without a saved game, but disabled. The file is looked up again on
    // every showing, so the button follows a save or a deletion made in between.
    hud->resumeButton->SetEnabled(IsSave());
    hud->resumeButton->GoIn();
    hud->tutorialButton->GoIn();
    hud->highscoresButton->GoIn();
    hud->aboutButton->GoIn();
    hud->backButtonQuitApp->GoIn();
    if (withLogos) {
        ShowLogos();
    }
}

void Game::ShowSettingsScreen() {
    Hud* hud = Hud::instance;
    hud->title->GoIn(MenuTitle::SETTINGS);
    hud->languageButton->GoIn();
    hud->graphicsButton->GoIn();
    hud->soundButton->GoIn();
    hud->privacyPolicyButton->GoIn();
    hud->backButtonCloseSettings->GoIn();
    EngineSound();
}

// The value buttons get their current text before they come in. The same SetFreeText calls pass
// true instead of false when a round button changes a value on the open screen.
void Game::ShowGraphicsScreen() {
    Hud* hud = Hud::instance;
    hud->title->GoIn(MenuTitle::GRAPHICS);
    hud->graphicsQualityLabel->GoIn();
    hud->backButtonCloseGraphicsSettings->GoIn();
    hud->graphicsQualityButton->SetFreeText(hud->localizedText->Get(graphicsQualityLevelName), false);
    hud->graphicsQualityButton->GoIn();
    hud->graphicsResolutionLabel->GoIn();
    hud->graphicsResolutionButton->SetFreeText(Percent(graphicsResolution), false);
    hud->graphicsResolutionButton->GoIn();
    hud->graphicsFPSLabel->SetFreeText("FPS: " + std::to_string(fps), false);
    hud->graphicsFPSLabel->GoIn();
    // Stays on until the back button's out step in ButtonOut clears it.
    hud->drawFPS = true;
    hud->graphicsFrameRateLabel->GoIn();
    hud->graphicsFrameRateButton->SetFreeText(std::to_string(graphicsFrameRate), false);
    hud->graphicsFrameRateButton->GoIn();
    EngineSound();
}

void Game::ShowSoundScreen() {
    Hud* hud = Hud::instance;
    hud->title->GoIn(MenuTitle::SOUND);
    hud->musicVolumeLabel->GoIn();
    hud->sfxVolumeLabel->GoIn();
    hud->backButtonCloseSoundSettings->GoIn();
    hud->musicVolumeButton->SetFreeText(Percent(musicVolume), false);
    hud->musicVolumeButton->GoIn();
    hud->sfxVolumeButton->SetFreeText(Percent(sfxVolume), false);
    hud->sfxVolumeButton->GoIn();
    EngineSound();
}

void Game::ShowPrivacyPolicyScreen() {
    Hud* hud = Hud::instance;
    hud->title->GoIn(MenuTitle::PRIVACY_POLICY);
    hud->bigTextBox->GoIn(TextBox::TEXT_PRIVACY_POLICY);
    // An empty deviceUID stands for "not agreed", so exactly one of the two buttons gets true:
    // with an empty deviceUID, Yes gets false and No gets true.
    hud->privacyPolicyYesButton->SetTextData(!deviceUID.empty());
    hud->privacyPolicyNoButton->SetTextData(deviceUID.empty());
    hud->privacyPolicyYesButton->GoIn();
    hud->privacyPolicyNoButton->GoIn();
    hud->backButtonClosePrivacyPolicy->GoIn();
    EngineSound();
}

// May return without starting a game. While deviceUID is empty it only puts up the privacy
// question; the Agree button then stores an identifier and calls this again, which gets past the
// check, and Disagree leads back to the main menu.
void Game::BeginNewGame() {
    Hud* hud = Hud::instance;
    if (deviceUID.empty()) {
        hud->title->GoIn(MenuTitle::PRIVACY_POLICY);
        hud->bigTextBox->GoIn(TextBox::TEXT_PRIVACY_POLICY);
        hud->privacyPolicyAgreeButton->GoIn();
        hud->privacyPolicyDisagreeButton->GoIn();
        return;
    }
    hud->HideAllVisibleComponents();
    EngineSound();
    hud->menuMusicSpeaker->Stop();
    // The table is reset and the camera move started before state changes, so STATE_INSERT_COIN
    // begins with a fresh table.
    ResetTable();
    mainCamera->StartInsertCoin();
    state = STATE_INSERT_COIN;
}

// First half of a screen change: the press takes the old screen out and ButtonOut, later in the
// same animation, brings the next one in. The groups differ in what the current screen holds, so a
// new button belongs in the group that hides everything its screen shows.
void Game::ButtonPressed(MenuButton& button) {
    Hud* hud = Hud::instance;
    switch (button.id) {
        case MenuButton::PLAY:
        case MenuButton::SETTINGS:
        case MenuButton::TUTORIAL:
        case MenuButton::HIGHSCORES:
        case MenuButton::ABOUT:
        case MenuButton::QUIT_APP_NO:
        case MenuButton::EXIT_GAME:
        case MenuButton::LANGUAGE:
        case MenuButton::LANG_EN:
        case MenuButton::LANG_PL:
        case MenuButton::GRAPHICS:
        case MenuButton::SOUND:
        case MenuButton::PRIVACY_POLICY:
            hud->HideVisibleButtons();
            hud->HideVisibleTitle();
            EngineSound();
            break;
        // These buttons sit below a text box, which has to leave along with the buttons and the
        // title.
        case MenuButton::DELETE_SAVED_GAME_YES:
        case MenuButton::DELETE_SAVED_GAME_NO:
        case MenuButton::PRIVACY_POLICY_AGREE:
        case MenuButton::PRIVACY_POLICY_DISAGREE:
        case MenuButton::PRIVACY_POLICY_YES:
        case MenuButton::PRIVACY_POLICY_NO:
            hud->HideVisibleButtons();
            hud->HideVisibleTextboxes();
            hud->HideVisibleTitle();
            EngineSound();
            break;
        // The highscore screen stays up for these. ButtonOut does not bring its title, text box or
        // back button in again, so hiding them here would lose them.
        case MenuButton::HIGHSCORES_RETRY:
        case MenuButton::HIGHSCORES_REFRESH:
        case MenuButton::HIGHSCORES_OK:
            EngineSound();
            break;
        // These lead out of the menus, into a game or out of the app, so everything visible goes
        // and not just one screen's parts.
        case MenuButton::RESUME:
        case MenuButton::QUIT_APP_YES:
        case MenuButton::CONTINUE_GAME:
            hud->HideAllVisibleComponents();
            EngineSound();
            break;
        default:
            break;
    }
}

// Second half of a screen change. Each case relies on ButtonPressed having cleared the old screen
// for the same id; an id handled here but not there would put the new screen over the old one.
void Game::ButtonOut(MenuButton& button) {
    Hud* hud = Hud::instance;
    switch (button.id) {
        case MenuButton::PLAY:
            // A new game replaces the saved one, so the player is asked first. Without a save the
            // warning is skipped and BeginNewGame runs at once.
            if (IsSave()) {
                hud->title->GoIn(MenuTitle::WARNING);
                hud->bigTextBox->GoIn(TextBox::TEXT_GAME_SAVED_WARNING);
                hud->deleteSavedGameYesButton->GoIn();
                hud->deleteSavedGameNoButton->GoIn();
            } else {
                BeginNewGame();
            }
            break;
        case MenuButton::SETTINGS:
            ShowSettingsScreen();
            break;
        case MenuButton::RESUME:
            // Only the menu music is stopped here; unlike CONTINUE_GAME, this case brings no
            // display or pause button in before handing over to ResumeGame.
            hud->menuMusicSpeaker->Stop();
            ResumeGame();
            break;
        case MenuButton::TUTORIAL:
            hud->title->GoIn(MenuTitle::TUTORIAL);
            // The box comes in with the empty text, and StartTutorial runs last, once title, box
            // and back button have been called in.
            hud->smallTextBox->GoIn(TextBox::TEXT_EMPTY);
            hud->backButtonCloseTutorial->GoIn();
            EngineSound();
            StartTutorial();
            break;
        case MenuButton::HIGHSCORES:
            hud->title->GoIn(MenuTitle::WORLD_HIGHSCORES);
            hud->bigTextBox->GoIn(TextBox::TEXT_EMPTY);
            hud->backButtonCloseHighscores->GoIn();
            EngineSound();
            ShowHighscore();
            break;
        case MenuButton::HIGHSCORES_RETRY:
        case MenuButton::HIGHSCORES_OK:
            ShowHighscore();
            break;
        case MenuButton::HIGHSCORES_REFRESH:
            RefreshHighscore();
            break;
        case MenuButton::ABOUT:
            hud->title->GoIn(MenuTitle::ABOUT_MENU);
            hud->bigTextBox->GoIn(TextBox::TEXT_ABOUT);
            hud->backButtonCloseAbout->GoIn();
            EngineSound();
            break;
        case MenuButton::DELETE_SAVED_GAME_YES:
            // The save goes first; BeginNewGame may still stop at the privacy question before a
            // game starts.
            DeleteSave();
            BeginNewGame();
            break;
        case MenuButton::DELETE_SAVED_GAME_NO:
        case MenuButton::PRIVACY_POLICY_DISAGREE:
            ShowMainMenuScreen(true);
            EngineSound();
            break;
        case MenuButton::QUIT_APP_YES:
            engine::Platform::Quit();
            break;
        case MenuButton::QUIT_APP_NO:
            ShowMainMenuScreen(false);
            EngineSound();
            break;
        case MenuButton::CONTINUE_GAME:
            // Undoes what the pause button's press did to the play screen: the display, the pause
            // button and the ball icons return before the game goes on.
            hud->display->GoIn();
            hud->backButtonPauseGame->GoIn();
            EngineSound();
            ShowBallIcons();
            ContinueGame();
            break;
        case MenuButton::EXIT_GAME:
            // Must come before ShowMainMenuScreen, which looks for the saved game file to enable
            // Resume; the other way round the button would reflect the file as it was before the
            // exit.
            ExitGame();
            ShowMainMenuScreen(false);
            EngineSound();
            hud->menuMusicSpeaker->Play();
            break;
        case MenuButton::LANGUAGE:
            hud->title->GoIn(MenuTitle::LANGUAGE);
            hud->langEnButton->GoIn();
            hud->langPlButton->GoIn();
            hud->backButtonCloseLangSettings->GoIn();
            EngineSound();
            break;
        case MenuButton::LANG_EN:
        case MenuButton::LANG_PL:
            // The language is switched and saved before LanguageChanged and the settings screen,
            // so both run with the new value. Choosing a language also closes the language screen,
            // with no need for its back button.
            LANG = button.id == MenuButton::LANG_EN ? EN : PL;
            SaveConfig();
            LocalizedText::LanguageChanged();
            ShowSettingsScreen();
            break;
        case MenuButton::GRAPHICS:
            ShowGraphicsScreen();
            break;
        case MenuButton::SOUND:
            ShowSoundScreen();
            break;
        case MenuButton::PRIVACY_POLICY_AGREE:
            // The identifier has to be stored before BeginNewGame, which would otherwise ask the
            // same question again.
            deviceUID = engine::Platform::DeviceUniqueIdentifier();
            SaveConfig();
            BeginNewGame();
            break;
        case MenuButton::PRIVACY_POLICY:
            ShowPrivacyPolicyScreen();
            break;
        case MenuButton::PRIVACY_POLICY_YES:
            // Config is written only when the answer changes: Yes with an identifier already
            // stored, or No with none, just returns to the settings.
            if (deviceUID.empty()) {
                deviceUID = engine::Platform::DeviceUniqueIdentifier();
                SaveConfig();
            }
            ShowSettingsScreen();
            break;
        case MenuButton::PRIVACY_POLICY_NO:
            if (!deviceUID.empty()) {
                // Clearing the identifier withdraws the agreement, so the next BeginNewGame puts
                // the question up again.
                deviceUID.clear();
                SaveConfig();
            }
            ShowSettingsScreen();
            break;
        default:
            break;
    }
}

// Values change on the press itself, not at the end of the animation. Each case passes the stepped
// value to its setter without a range check, then builds the text from the field, so the button
// shows what the setter left there. From a music volume of 50, up asks for 55 and down for 45.
void Game::ButtonPressed(RoundButton& button) {
    Hud* hud = Hud::instance;
    switch (button.id) {
        case RoundButton::MUSIC_VOLUME_UP:
        case RoundButton::MUSIC_VOLUME_DOWN:
            SetMusicVolume(musicVolume +
                           (button.id == RoundButton::MUSIC_VOLUME_UP ? VOLUME_STEP : -VOLUME_STEP));
            hud->musicVolumeButton->SetFreeText(Percent(musicVolume), true);
            break;
        case RoundButton::SFX_VOLUME_UP:
        case RoundButton::SFX_VOLUME_DOWN:
            SetSFXVolume(sfxVolume + (button.id == RoundButton::SFX_VOLUME_UP ? VOLUME_STEP : -VOLUME_STEP));
            hud->sfxVolumeButton->SetFreeText(Percent(sfxVolume), true);
            // Played after SetSFXVolume, so the sample follows the change of volume.
            hud->soundVolumeSpeaker->Play();
            break;
        case RoundButton::GRAPHICS_QUALITY_UP:
        case RoundButton::GRAPHICS_QUALITY_DOWN:
            SetQualityLevel(graphicsQualityLevel + (button.id == RoundButton::GRAPHICS_QUALITY_UP ? 1 : -1));
            hud->graphicsQualityButton->SetFreeText(hud->localizedText->Get(graphicsQualityLevelName), true);
            break;
        case RoundButton::GRAPHICS_RESOLUTION_UP:
        case RoundButton::GRAPHICS_RESOLUTION_DOWN:
            SetResolution(graphicsResolution + (button.id == RoundButton::GRAPHICS_RESOLUTION_UP
                                                    ? RESOLUTION_STEP
                                                    : -RESOLUTION_STEP));
            hud->graphicsResolutionButton->SetFreeText(Percent(graphicsResolution), true);
            break;
        case RoundButton::GRAPHICS_FRAME_RATE_UP:
        case RoundButton::GRAPHICS_FRAME_RATE_DOWN:
            SetFrameRate(graphicsFrameRate + (button.id == RoundButton::GRAPHICS_FRAME_RATE_UP
                                                  ? FRAME_RATE_STEP
                                                  : -FRAME_RATE_STEP));
            hud->graphicsFrameRateButton->SetFreeText(std::to_string(graphicsFrameRate), true);
            break;
        default:
            // Returns instead of breaking, so an unknown button does not mark the config as
            // changed.
            return;
    }
    // Only noted here; the file is written when the settings screen closes, so ten presses in a
    // row cost one write.
    configChanged = true;
}

// Same split as for the menu buttons: hide on the press, show in ButtonOut. The second group also
// has a text box to take out. Pause is the exception, as its menu comes in right here.
void Game::ButtonPressed(BackButton& button) {
    Hud* hud = Hud::instance;
    switch (button.id) {
        case BackButton::QUIT_APP:
        case BackButton::CLOSE_SETTINGS:
        case BackButton::CLOSE_LANG_SETTINGS:
        case BackButton::CLOSE_SOUND_SETTINGS:
        case BackButton::CLOSE_GRAPHICS_SETTINGS:
            hud->HideVisibleButtons();
            hud->HideVisibleTitle();
            EngineSound();
            break;
        case BackButton::CLOSE_ABOUT:
        case BackButton::CLOSE_TUTORIAL:
        case BackButton::CLOSE_HIGHSCORES:
        case BackButton::CLOSE_PRIVACY_POLICY:
            hud->HideVisibleButtons();
            hud->HideVisibleTitle();
            hud->HideVisibleTextboxes();
            EngineSound();
            break;
        case BackButton::PAUSE_GAME:
            // Picking is switched off before the display starts to leave. The game itself is
            // paused later, when ButtonReleased calls PauseGame.
            hud->display->SetPickable(false);
            hud->display->GoOut();
            HideBallIcons();
            ShowLogos();
            hud->title->GoIn(MenuTitle::PAUSE_MENU);
            hud->continueGameButton->GoIn();
            hud->exitGameButton->GoIn();
            EngineSound();
            break;
        default:
            break;
    }
}

void Game::ButtonReleased(BackButton& button) {
    if (button.id == BackButton::PAUSE_GAME) {
        PauseGame();
    }
}

void Game::ButtonOut(BackButton& button) {
    Hud* hud = Hud::instance;
    switch (button.id) {
        case BackButton::QUIT_APP:
            hud->title->GoIn(MenuTitle::QUIT_MENU);
            hud->quitAppYesButton->GoIn();
            hud->quitAppNoButton->GoIn();
            EngineSound();
            break;
        case BackButton::CLOSE_ABOUT:
        case BackButton::CLOSE_SETTINGS:
            ShowMainMenuScreen(false);
            EngineSound();
            break;
        case BackButton::CLOSE_TUTORIAL:
            ShowMainMenuScreen(false);
            EngineSound();
            StopTutorial();
            break;
        // Nothing to save here, because the language buttons write the config themselves.
        case BackButton::CLOSE_LANG_SETTINGS:
            ShowSettingsScreen();
            break;
        case BackButton::CLOSE_SOUND_SETTINGS:
        case BackButton::CLOSE_GRAPHICS_SETTINGS:
        case BackButton::CLOSE_PRIVACY_POLICY:
            ShowSettingsScreen();
            // Writes the steps collected by the round buttons, once, and skips the write if none
            // was pressed. The three screens share this exit, so drawFPS is cleared for all of
            // them although only the graphics screen sets it.
            if (configChanged) {
                SaveConfig();
                configChanged = false;
            }
            hud->drawFPS = false;
            break;
        case BackButton::CLOSE_HIGHSCORES:
            ShowMainMenuScreen(false);
            EngineSound();
            // Leaving the highscores also ends the network connection and sets state back to the
            // main menu, which no other case in this switch does.
            connection->Close();
            state = STATE_MAIN_MENU;
            break;
        default:  // PAUSE_GAME: the pause menu came in with the press
            break;
    }
}

// Tests only that the file exists, not that it can be read: LoadGame may still refuse a damaged
// one.
bool Game::IsSave() const {
    return SafeFile::Exists(saveGamePath);
}
