#include "game/MenuPilot.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "hud/BackButton.h"
#include "hud/Hud.h"
#include "hud/InputBox.h"
#include "hud/MenuButton.h"

MenuPilot::MenuPilot(bool playWholeGame, std::string nickname, bool feedsNothing)
    : wholeGame(playWholeGame), nick(std::move(nickname)), silent(feedsNothing) {}

namespace {
// A widget a finger can press now: on the screen and not waiting for another press.
bool Tappable(HudComponent* widget) {
    return widget != nullptr && widget->MeshesShown() && !Hud::instance->inputPaused;
}
}  // namespace

HudComponent* MenuPilot::Next(Game& game) const {
    Hud& hud = *Hud::instance;
    for (MenuButton* answer : {hud.privacyPolicyAgreeButton, hud.deleteSavedGameYesButton}) {
        if (Tappable(answer)) {
            return answer;
        }
    }
    if (game.state == Game::STATE_MAIN_MENU && Tappable(hud.playButton)) {
        return hud.playButton;
    }
    if (wholeGame && game.state == Game::STATE_HIGHSCORES) {
        // The flow ended with a result, a table or a failure: back to the main menu.
        return Tappable(hud.backButtonCloseHighscores) ? hud.backButtonCloseHighscores : nullptr;
    }
    return nullptr;
}

void MenuPilot::Act(Game& game, double now) {
    if (fingerDown) {
        if (!silent) {
            engine::Input::PointerUp(FINGER);
        }
        fingerDown = false;
        return;
    }
    if (game.state != lastState &&
        (game.state == Game::STATE_GET_NICK || game.state == Game::STATE_HIGHSCORES)) {
        readyAt = now + READ_TIME;
    }
    lastState = game.state;
    InputBox& dialog = *Hud::instance->inputBox;
    if (game.state != Game::STATE_GET_NICK || !dialog.IsShown()) {
        typed = false;
    } else if (!typed && now >= readyAt) {
        // Typing is not in recordings, so a replaying pilot types too. A run that only starts games
        // (--play) leaves the dialog with Escape, as its cancel button does.
        if (wholeGame) {
            // The field holds the last nickname: erased, then the pilot's own is typed and entered.
            for (int i = dialog.GetNumberOfUnicodeChars(); i > 0; --i) {
                engine::TextInput::Key(engine::TextInput::Kind::Backspace);
            }
            engine::TextInput::Typed(nick);
            engine::TextInput::Key(engine::TextInput::Kind::Enter);
        } else {
            engine::TextInput::Key(engine::TextInput::Kind::Escape);
        }
        typed = true;
        readyAt = now + TAP_INTERVAL;
        return;
    }
    if (now < readyAt) {
        return;
    }
    if (HudComponent* widget = Next(game)) {
        Tap(*widget, now);
    }
}

void MenuPilot::Tap(HudComponent& widget, double now) {
    const engine::Vector3 at = Hud::instance->hudCamera->WorldToScreenPoint(widget.GetTransform().Position());
    if (!silent) {
        engine::Input::PointerDown(FINGER, at.x, at.y);
    }
    fingerDown = true;
    readyAt = now + TAP_INTERVAL;
}
