#include "hud/InputBox.h"

#include "engine/core/Object.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "net/NicknameRules.h"

void InputBox::Awake() {
    GetObject().SetActive(false);
    shown = false;
}

void InputBox::Show(const std::string& t, const std::string& m, const std::string& i, const std::string& ph,
                    const std::string& ok, const std::string& cancel) {
    GetObject().SetActive(true);
    shown = true;
    title = t;
    message = m;
    text = i;
    placeHolderText = ph;
    error.clear();
    okButtonText = ok;
    cancelButtonText = cancel;
    Hud::instance->PauseInput(true);
}

void InputBox::Hide() {
    GetObject().SetActive(false);
    shown = false;
    Hud::instance->PauseInput(false);
}

void InputBox::TextEntered(const std::string&) {
    Game::instance->TextEntered(*this);
}

void InputBox::Confirmed() {
    Game::instance->Confirmed(*this);
}

void InputBox::Cancelled() {
    Game::instance->Cancelled(*this);
}

int InputBox::GetNumberOfUnicodeChars() const {
    return NicknameRules::CountCharacters(text);
}
