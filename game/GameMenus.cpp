// Menu screens the controller brings in by itself.

#include "engine/audio/AudioSource.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/MenuButton.h"
#include "hud/MenuLogo.h"
#include "hud/MenuTitle.h"
#include "persistence/SafeFile.h"

void Game::ShowMainMenuScreen(bool withLogos) {
    Hud* hud = Hud::instance;
    hud->title->GoIn(MenuTitle::MAIN_MENU);
    hud->playButton->GoIn();
    hud->settingsButton->GoIn();
    hud->resumeButton->SetEnabled(SafeFile::Exists(saveGamePath));
    hud->resumeButton->GoIn();
    hud->tutorialButton->GoIn();
    hud->highscoresButton->GoIn();
    hud->aboutButton->GoIn();
    hud->backButtonQuitApp->GoIn();
    if (withLogos) {
        hud->korvaneLogo->GoIn();
        hud->pinballLogo->GoIn();
        hud->companyLogo->GoIn();
    }
}
